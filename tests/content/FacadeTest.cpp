// The buildings' facade: the column strips (one submesh per column, uv from the upper edge down)
// and the facade shader drawing for real, offscreen — wall, windows and paint down to the cut-off.
#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>

#include "content/Facade.h"
#include "engine/Quat.h"
#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "support/GlSceneTest.h"
#include "support/OffscreenGl.h"
#include "support/TestWorld.h"

using engine::Color;
using engine::Material;

namespace {

// Three clearly different colours, so a single pixel tells wall, paint and glass apart.
const Color kWall(0.30f, 0.55f, 0.85f);
const Color kPaint(0.95f, 0.35f, 0.10f);
const Color kGlass(0.10f, 0.10f, 0.10f);

TEST(FacadeMeshTest, ColumnsRunLeftToRightWithUvFromTheUpperEdgeDown) {
    struct FaceCase {
        int face;
        glm::vec3 outward;
        glm::vec3 right;  // left to right as seen from outside
    };
    // The axes are left-handed: someone in front of face 0 looks along +z and has +x on the right.
    // Each next face turns both vectors by a quarter.
    const FaceCase faces[] = {
        {0, {0, 0, -1}, {1, 0, 0}}, {1, {1, 0, 0}, {0, 0, 1}}, {2, {0, 0, 1}, {-1, 0, 0}}, {3, {-1, 0, 0}, {0, 0, -1}}};
    const int columns = 3;
    const auto mesh = Facade::BoxFacade(6, 6, 2, columns);
    ASSERT_TRUE(mesh->IsValid());
    // Four faces of three columns make 12 submeshes, 48 vertices and 24 triangles. Four vertices
    // per column means neighbours share none, so each column can have its own uv range.
    ASSERT_EQ(mesh->SubmeshCount(), 4 * columns);
    EXPECT_EQ(mesh->VertexCount(), 4 * columns * 4);
    EXPECT_EQ(mesh->TriangleCount(), 4 * columns * 2);
    for (const FaceCase& f : faces) {
        SCOPED_TRACE(f.face);
        // Lower than any real centre, so the first column of each face passes the left-to-right
        // check.
        float previousCentre = -1e9f;
        for (int c = 0; c < columns; ++c) {
            // Submeshes are numbered face by face, then column by column: face 2, column 1 is
            // submesh 2 * 3 + 1 = 7.
            const int s = f.face * columns + c;
            const auto range = mesh->SubmeshVertexRange(s);
            glm::vec3 centre(0.0f);
            for (std::uint32_t v = range.first; v < range.first + range.count; ++v) {
                const glm::vec3 p = mesh->Positions()[v];
                const glm::vec2 uv = mesh->Uvs()[v];
                centre += p / static_cast<float>(range.count);
                // For unit vectors a dot product of 1 means the same direction, so this checks the
                // normal's direction in one comparison.
                EXPECT_NEAR(glm::dot(mesh->Normals()[v], f.outward), 1.0f, 1e-6f);
                // uv.y: 0 on the upper edge (y = +1), 1 on the lower edge (y = -1).
                EXPECT_NEAR(uv.y, (1.0f - p.y) * 0.5f, 1e-6f);
            }
            // Front faces wind clockwise seen from outside: (b - a) x (c - a) points outward.
            const auto& idx = mesh->Indices(s);
            for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
                const glm::vec3 a = mesh->Positions()[idx[t]], b = mesh->Positions()[idx[t + 1]],
                                c = mesh->Positions()[idx[t + 2]];
                EXPECT_GT(glm::dot(glm::cross(b - a, c - a), f.outward), 0.0f);
            }
            // uv.x grows to the right within the column.
            for (std::uint32_t v = range.first; v < range.first + range.count; ++v)
                for (std::uint32_t w = range.first; w < range.first + range.count; ++w) {
                    // Distance from v to w along the face's right direction. Pairs at the same
                    // horizontal place, such as the upper and lower corner of one edge, give about
                    // 0 and are skipped; each remaining pair is compared once, from left to right.
                    const float dx = glm::dot(mesh->Positions()[w] - mesh->Positions()[v], f.right);
                    if (dx > 1e-4f) {
                        EXPECT_GT(mesh->Uvs()[w].x, mesh->Uvs()[v].x);
                    }
                }
            // Projected on the face's right direction, the column centres must grow with the
            // column number, so column 0 is the leftmost as seen from outside on all four faces.
            const float along = glm::dot(centre, f.right);
            EXPECT_GT(along, previousCentre);
            previousCentre = along;
        }
    }
}

class FacadeTest : public GlSceneTest {};

TEST_F(FacadeTest, AColumnIsPaintedFromItsUpperEdgeDownToTheCutoff) {
    // The probes compare pixels with the plain material colours, so the lighting must not tint
    // them.
    NeutralLight();
    // Looks along +z from in front of the column, which lies in the plane z = 0.
    engine::Camera* cam = MakeCamera({0, 0, -2}, {0, 0, 0}, engine::CameraClear::SolidColor);
    auto* column = tw->CreateNode("Column");
    column->AddComponent<engine::MeshFilter>(Facade::Columns(1, 1, 1));
    Material m(Facade::Shader(), kWall);
    m.SetColor("_FadeColor", kPaint);
    m.SetColor("_WindowColor", kGlass);
    auto* renderer3d = column->AddComponent<engine::MeshRenderer>(std::vector<Material>{m});

    enum Expect { Painted, Bare, Window };
    struct Probe {
        float cutoff;
        glm::vec2 uv;  // x across the column, y from the upper edge down
        Expect expect;
    };
    // The probes at x = 0.08 and 0.92 run beside the window; at x = 0.50, y = 0.50 hits the glass
    // while 0.10 and 0.86 meet wall above and below it. With cutoff 0.25 the paint reaches y =
    // 0.20 but not 0.32. Probes with the same cutoff stand together so that they share one drawn
    // image.
    const Probe probes[] = {
        {0.25f, {0.50f, 0.10f}, Painted}, {0.25f, {0.08f, 0.20f}, Painted}, {0.25f, {0.92f, 0.05f}, Painted},
        {0.25f, {0.08f, 0.32f}, Bare},    {0.25f, {0.08f, 0.85f}, Bare},    {0.25f, {0.50f, 0.86f}, Bare},
        {0.25f, {0.50f, 0.50f}, Window},  {0.00f, {0.50f, 0.10f}, Bare},    {0.00f, {0.08f, 0.85f}, Bare},
        {1.00f, {0.50f, 0.10f}, Painted}, {1.00f, {0.08f, 0.85f}, Painted}, {0.60f, {0.08f, 0.55f}, Painted},
        {0.60f, {0.08f, 0.66f}, Bare},
    };
    // No probe has this cutoff, so the first one always draws.
    float drawnCutoff = -1.0f;
    engine::Image image;
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << "cutoff " << p.cutoff << " at uv (" << p.uv.x << ", " << p.uv.y << ")");
        if (p.cutoff != drawnCutoff) {
            // Set on the renderer's own material: the vector above took a copy of m, so changing m
            // now would not reach the screen.
            renderer3d->MaterialAt(0)->SetFloat("_Cutoff", p.cutoff);
            image = Draw();
            drawnCutoff = p.cutoff;
        }
        // The unit column is centred on the origin and uv.y runs downwards, so uv (0.50, 0.10)
        // becomes world (0, 0.4, 0).
        const glm::vec3 world(p.uv.x - 0.5f, 0.5f - p.uv.y, 0.0f);
        const glm::vec3 screen = cam->WorldToScreenPoint(world);
        const Color got = image.PixelFromBottom(static_cast<int>(screen.x), static_cast<int>(screen.y));
        switch (p.expect) {
            case Painted:
                ExpectColor(got, kPaint);
                break;
            case Bare:
                ExpectColor(got, kWall);
                break;
            case Window:
                ExpectColor(got, kGlass, 0.03f);
                break;
        }
    }
    // Wall, window and paint come from one draw of one submesh, not from layers drawn over each
    // other.
    EXPECT_EQ(gl.renderer->Stats().sceneDrawCalls, 1);
}

}  // namespace
