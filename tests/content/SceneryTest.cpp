// The city round the plot: it keeps clear of the building and of the camera's view of it, it shows
// behind the building from the game's camera, the distance fades into haze, and it costs only a
// couple of draw calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "content/BuildingBuilder.h"
#include "content/BuildingTable.h"
#include "content/Scenery.h"
#include "content/SceneryPreview.h"
#include "engine/Quat.h"
#include "engine/Screen.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "support/TestWorld.h"

namespace {

constexpr float kGround = -0.5f;
const glm::vec3 kBack = glm::normalize(glm::vec3(-1.0f, 0.0f, 1.0f));  // from the camera through the axis
const glm::vec3 kRight = glm::normalize(glm::vec3(1.0f, 0.0f, 1.0f));

struct WorldVertex {
    glm::vec3 p;
    engine::Color color;
    std::string node;
};

// Every scenery vertex in world space, with the name of the node that draws it.
std::vector<WorldVertex> SceneryVertices(engine::World& world) {
    std::vector<WorldVertex> out;
    engine::Node* root = world.FindByName("Scenery");
    if (!root) return out;
    std::vector<engine::MeshFilter*> filters;
    root->GetComponentsInChildren(filters, true);
    for (const engine::MeshFilter* f : filters) {
        const engine::Mesh& mesh = *f->Mesh();
        const glm::mat4& m = f->GetNode()->LocalToWorld();
        for (int i = 0; i < mesh.VertexCount(); ++i)
            out.push_back({glm::vec3(m * glm::vec4(mesh.Positions()[i], 1.0f)),
                           mesh.Colors().empty() ? engine::Color::White() : mesh.Colors()[i], f->GetNode()->Name()});
    }
    return out;
}

class SceneryTest : public ::testing::Test {
protected:
    void TearDown() override { engine::Screen::SetSize(1080, 1920); }
    TestWorld tw;
};

TEST_F(SceneryTest, KeepsClearOfTheBuildingAndOfTheViewOfIt) {
    tw.Build([](engine::World& w) { BuildScenery(w, kGround); });
    const auto vertices = SceneryVertices(tw.world());
    ASSERT_GT(vertices.size(), 1000u);
    int raised = 0;
    for (const WorldVertex& v : vertices) {
        // The ground may run under everything; whatever stands up keeps its distance.
        if (v.p.y <= kGround + 0.05f) continue;
        raised++;
        const float axis = std::hypot(v.p.x, v.p.z);
        ASSERT_GE(axis, 6.0f) << v.node << " at " << v.p.x << ", " << v.p.y << ", " << v.p.z;
        // The corridor from the camera's side of the plot to the building, at every height.
        const float back = glm::dot(v.p, kBack), right = glm::dot(v.p, kRight);
        ASSERT_FALSE(back < 0.0f && back > -20.0f && std::abs(right) < 5.5f)
            << v.node << " stands between the camera and the building at " << v.p.x << ", " << v.p.z;
    }
    EXPECT_GT(raised, 1000);
}

TEST_F(SceneryTest, IsAFewWholeMeshes) {
    tw.Build([](engine::World& w) { BuildScenery(w, kGround); });
    std::vector<engine::MeshRenderer*> renderers;
    tw->FindByName("Scenery")->GetComponentsInChildren(renderers, true);
    ASSERT_FALSE(renderers.empty());
    EXPECT_LE(renderers.size(), 4u);
    for (const engine::MeshRenderer* r : renderers) {
        const auto& mesh = r->Filter()->Mesh();
        ASSERT_TRUE(mesh) << r->GetNode()->Path();
        EXPECT_TRUE(mesh->IsValid()) << r->GetNode()->Path();
        EXPECT_GT(mesh->TriangleCount(), 0) << r->GetNode()->Path();
        EXPECT_EQ(r->MaterialCount(), mesh->SubmeshCount()) << r->GetNode()->Path();
    }
}

// From the game's camera at the bottom and at the top of the smallest and the tallest building, the
// distant city shows both beside and above the building.
TEST_F(SceneryTest, TheCityShowsBehindTheBuildingFromTheGamesCamera) {
    struct Case {
        int building;
        float height;
    };
    for (const Case c : {Case{0, 0.0f}, Case{0, 1.0f}, Case{BuildingTable::Count() - 1, 0.0f},
                         Case{BuildingTable::Count() - 1, 1.0f}}) {
        TestWorld w;
        engine::Camera* camera = nullptr;
        w.Build([&](engine::World& world) { camera = BuildSceneryPreviewScene(world, c.building, c.height); });
        const BuildingDesign& design = BuildingTable::At(c.building);
        const float roof = BuildingGroundHeight(design) + static_cast<float>(design.floors) * design.floorHeight;
        int far = 0, aboveRoofLine = 0;
        for (const WorldVertex& v : SceneryVertices(w.world())) {
            if (v.node != "Distance") continue;
            const glm::vec3 s = camera->WorldToViewportPoint(v.p);
            if (s.z <= 0.0f || s.x < 0.0f || s.x > 1.0f || s.y < 0.0f || s.y > 1.0f) continue;
            far++;
            // Above the line from the camera over the roof's nearest corner.
            const glm::vec3 roofCorner(design.HalfWidth(), roof, -design.HalfWidth());
            if (s.y > camera->WorldToViewportPoint(roofCorner).y) aboveRoofLine++;
        }
        EXPECT_GT(far, 200) << "building " << c.building << " height " << c.height;
        if (c.height == 1.0f) {
            EXPECT_GT(aboveRoofLine, 100) << "building " << c.building;
        }
    }
}

TEST_F(SceneryTest, TheDistanceFadesIntoHaze) {
    tw.Build([](engine::World& w) { BuildScenery(w, kGround); });
    // How far the distant city's colours stand from the sky's horizon colour, by distance behind the
    // plot in three bands: the further, the closer to the horizon (less colour and less contrast).
    const engine::Color horizon = engine::SkyGradient{}.horizon;
    std::vector<float> sum(3, 0.0f), count(3, 0.0f);
    for (const WorldVertex& v : SceneryVertices(tw.world())) {
        if (v.node != "Distance") continue;
        const float back = glm::dot(v.p, kBack);
        const int band = back < 75.0f ? 0 : (back < 115.0f ? 1 : 2);
        sum[band] +=
            std::abs(v.color.r - horizon.r) + std::abs(v.color.g - horizon.g) + std::abs(v.color.b - horizon.b);
        count[band] += 1.0f;
    }
    std::vector<float> means;
    for (int i = 0; i < 3; ++i)
        if (count[i] > 50.0f) means.push_back(sum[i] / count[i]);
    ASSERT_EQ(means.size(), 3u);
    for (std::size_t i = 1; i < means.size(); ++i) EXPECT_LT(means[i], means[i - 1]) << "band " << i;
}

// On the null backend, for every building: the scenery's three large meshes (near city, distance,
// clouds) cost a draw call each, and one more at most where one of them splits the lit batch of the
// building; its small wide field joins that batch. The per-frame batching work barely grows: the
// large meshes stay in their own GPU buffers.
TEST_F(SceneryTest, AddsOnlyAFewDrawCallsAndLittleFrameWork) {
    for (int building = 0; building < BuildingTable::Count(); ++building) {
        engine::RenderStats stats[2];
        for (int with = 0; with < 2; ++with) {
            TestWorld w;
            engine::Renderer renderer(std::make_unique<engine::NullRenderBackend>());
            w->AddSystem(&renderer);
            w.Build([&](engine::World& world) { BuildSceneryPreviewScene(world, building, 0.5f, with == 1); });
            w.Step(30);
            stats[with] = renderer.Stats();
            w->RemoveSystem(&renderer);
        }
        EXPECT_GT(stats[0].sceneDrawCalls, 0);
        EXPECT_LE(stats[1].sceneDrawCalls - stats[0].sceneDrawCalls, 4)
            << "building " << building << ": alone " << stats[0].sceneDrawCalls << ", with the scenery "
            << stats[1].sceneDrawCalls;
        EXPECT_LE(stats[1].vertices - stats[0].vertices, engine::Renderer::batchVertexLimit) << "building " << building;
        EXPECT_GT(stats[1].triangles - stats[0].triangles, 5000) << "building " << building;
    }
}

}  // namespace
