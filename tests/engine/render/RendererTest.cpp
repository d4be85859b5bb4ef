// Renderer on the null backend: what a frame asks to draw — batching by draw state (not by
// renderer or material values), culling, disabled and inactive renderers, large meshes on their own,
// interface commands, and the per-frame counts reported in Stats().
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "support/TestShaders.h"
#include "support/TestWorld.h"

using engine::Color;
using engine::Material;
using engine::MeshRenderer;
using engine::ShaderKind;

namespace {

// The renderer runs as a system of a small world: a test adds meshes or interface lists, steps the
// world, and reads what the frame would have drawn from Stats(). The null backend needs no GPU, so
// the counts come from the renderer's own culling and batching. The fixture supplies a camera at z
// = -10 looking along positive z, and its sky adds one draw call to a frame. Draw order is not
// visible in the counts, so a separate backend records it for the transparency test.
class RendererTest : public ::testing::Test {
public:  // the case tables build through a reference to the fixture
    // The world is given the address of a member, so the renderer stays owned by the fixture and
    // has to be taken out again before it is destroyed.
    RendererTest() : renderer(std::make_unique<engine::NullRenderBackend>()) {
        engine::Screen::SetSize(1080, 1920);
        tw->AddSystem(&renderer);
        auto* cam = tw->CreateNode("Camera");
        cam->SetPosition({0, 0, -10});
        camera = cam->AddComponent<engine::Camera>();
    }
    // Members are destroyed in reverse order, the renderer before the world. Removing it here
    // keeps the world from holding a pointer to a dead system.
    ~RendererTest() override { tw->RemoveSystem(&renderer); }

    // The default position lies ten units in front of the camera, so a mesh added without one is
    // in view. The result lets a case switch off the renderer or its node afterwards.
    MeshRenderer* Add(const std::shared_ptr<engine::Mesh>& mesh, std::vector<Material> materials,
                      glm::vec3 position = {0, 0, 0}) {
        auto* n = tw->CreateNode("Thing");
        n->SetPosition(position);
        n->AddComponent<engine::MeshFilter>(mesh);
        return n->AddComponent<MeshRenderer>(std::move(materials));
    }

    TestWorld tw;
    engine::Renderer renderer;
    engine::Camera* camera = nullptr;
};

TEST_F(RendererTest, BatchesByDrawStateNotByRendererOrValues) {
    struct Case {
        const char* name;
        std::function<void(RendererTest&)> build;
        int sceneDrawCalls;
        int triangles;
        int renderersDrawn;
    };
    const auto box = engine::Meshes::Box();
    const Case cases[] = {
        {"empty scene", [](RendererTest&) {}, 0, 0, 0},
        {"ten lit boxes of different colours",
         [&](RendererTest& t) {
             // The x positions run from -3 to 2.4, and the ten boxes must be in view for the count
             // to hold. Their colours differ but their draw state does not: one call with 10 x 12
             // = 120 triangles.
             for (int i = 0; i < 10; ++i)
                 t.Add(box, {Material(ShaderKind::Lit, Color(i / 10.0f, 0, 0))}, {(i - 5) * 0.6f, 0, 0});
         },
         1, 120, 10},
        {"a floor of eight columns, each with its own cut-off",
         [](RendererTest& t) {
             // The cut-offs run from 0 to 0.875 and do not split the batch. Eight columns of two
             // triangles give 16, and the renderer counts once however many submeshes it has.
             std::vector<Material> m(8, Material(ColumnShader()));
             for (int i = 0; i < 8; ++i) m[i].SetFloat("_Cutoff", i / 8.0f);
             t.Add(QuadStrip(8), std::move(m));
         },
         1, 16, 1},
        {"lit, unlit, a game shader and double-sided lit",
         [&](RendererTest& t) {
             // Shader and sidedness make four draw states. The last lit box joins the batch of the
             // first although three other states were added between them, giving four calls for
             // five renderers.
             Material twoSided(ShaderKind::Lit);
             twoSided.SetDoubleSided(true);
             t.Add(box, {Material(ShaderKind::Lit)});
             t.Add(box, {Material(ShaderKind::Unlit)}, {1, 0, 0});
             t.Add(QuadStrip(1), {Material(ColumnShader())});
             t.Add(engine::Meshes::Quad(), {twoSided});
             t.Add(box, {Material(ShaderKind::Lit)}, {2, 0, 0});
         },
         4, 12 + 12 + 2 + 2 + 12, 5},
        {"transparent boxes between opaque ones stay one batch each way",
         [&](RendererTest& t) {
             // Glass and opaque boxes are created in turn, so batching in creation order would
             // take six calls. Grouping by state brings it down to two, with 6 x 12 = 72
             // triangles.
             Material glass(ShaderKind::Lit, Color(1, 1, 1, 0.5f));
             glass.SetBlend(engine::BlendMode::Transparent);
             for (int i = 0; i < 3; ++i) {
                 t.Add(box, {glass}, {0, 0, static_cast<float>(i)});
                 t.Add(box, {Material(ShaderKind::Lit)}, {2, 0, static_cast<float>(i)});
             }
         },
         2, 72, 6},
        {"behind the camera and far off to the side: culled",
         [&](RendererTest& t) {
             // The first box is ten units behind the camera and the second far outside its side
             // planes, so neither may reach the triangle count.
             t.Add(box, {Material()}, {0, 0, -20});
             t.Add(box, {Material()}, {500, 0, 0});
             t.Add(box, {Material()});
         },
         1, 12, 1},
        {"disabled renderer and inactive node: not drawn",
         [&](RendererTest& t) {
             t.Add(box, {Material()})->SetEnabled(false);
             t.Add(box, {Material()})->GetNode()->SetActive(false);
             t.Add(box, {});  // no materials: nothing to draw
         },
         0, 0, 0},
        {"a large mesh is drawn from its own buffers",
         [&](RendererTest& t) {
             // Both meshes use the same material state, so size alone splits them into two calls.
             // The sphere has 65 x 49 = 3185 vertices and 64 x 94 = 6016 triangles, and the box
             // adds 12.
             t.Add(engine::Meshes::Sphere(1, 64, 48), {Material()});
             t.Add(box, {Material()}, {3, 0, 0});
         },
         2, 64 * (2 * 48 - 2) + 12, 2},
        {"more submeshes than materials draws the ones with materials",
         [](RendererTest& t) {
             // Two of the eight submeshes have a material, so 2 x 2 = 4 triangles are drawn and
             // the other six are passed over.
             t.Add(QuadStrip(8), {Material(ColumnShader()), Material(ColumnShader())});
         },
         1, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing also removes the previous case's camera, so a new one is made and the fixture's
        // pointer is set to it; the old pointer must not be used after this.
        tw->Clear();
        auto* cam = tw->CreateNode("Camera");
        cam->SetPosition({0, 0, -10});
        camera = cam->AddComponent<engine::Camera>();
        c.build(*this);
        tw.Step();
        const engine::RenderStats& s = renderer.Stats();
        EXPECT_EQ(s.cameras, 1);
        EXPECT_EQ(s.skyDrawCalls, 1);
        EXPECT_EQ(s.sceneDrawCalls, c.sceneDrawCalls);
        // The extra one is the sky, drawn even for the empty scene. It is left out of the triangle
        // count, which is 0 there.
        EXPECT_EQ(s.drawCalls, 1 + c.sceneDrawCalls);
        EXPECT_EQ(s.triangles, c.triangles);
        EXPECT_EQ(s.renderersDrawn, c.renderersDrawn);
    }
}

TEST_F(RendererTest, InterfaceCommandsCountAsDrawCallsOverTheScene) {
    engine::UiDrawList list;
    engine::UiAtlas atlas;
    // One texel of four bytes, so the byte count matches width x height x 4.
    atlas.width = atlas.height = 1;
    atlas.rgba = {255, 255, 255, 255};
    atlas.version = 1;
    list.AddRect({0, 0}, {100, 100}, {0, 0}, {1, 1}, 0xffffffffu);
    list.AddRect({10, 10}, {50, 50}, {0, 0}, {1, 1}, 0xff0000ffu);
    // The first two rectangles share the unclipped state and one command. Changing the clip starts
    // a second command for the third rectangle, and three rectangles make six triangles.
    list.SetClip(true, {0, 0, 20, 20});
    list.AddRect({0, 0}, {40, 40}, {0, 0}, {1, 1}, 0xff00ff00u);

    struct Probe : engine::WorldSystem {
        engine::Renderer* r;
        const engine::UiDrawList* l;
        const engine::UiAtlas* a;
        bool overlay = false;
        // The list is submitted in the interface stage of each step, and OnGui submits it a second
        // time when `overlay` is set.
        void OnUi(engine::World&) override { r->SubmitUi(*l, *a); }
        void OnGui(engine::World&) override {
            if (overlay) r->SubmitUi(*l, *a);
        }
    } probe;
    // The pointers have no initial value, so they are set before the probe is registered and its
    // callbacks can use them.
    probe.r = &renderer;
    probe.l = &list;
    probe.a = &atlas;
    tw->AddSystem(&probe);
    tw.Step();
    EXPECT_EQ(renderer.Stats().uiDrawCalls, 2);  // one command per clip state
    EXPECT_EQ(renderer.Stats().triangles, 6);
    probe.overlay = true;  // an overlay submitted after rendering is drawn at the end of the frame
    tw.Step();
    // Two commands from OnUi and the same two from OnGui. The sky makes the total five, as the
    // scene has no meshes.
    EXPECT_EQ(renderer.Stats().uiDrawCalls, 4);
    EXPECT_EQ(renderer.Stats().drawCalls, 1 + 4);
    // The probe is a local object and must leave the world before it goes out of scope. The next
    // step then shows that submitted lists last for a single frame.
    tw->RemoveSystem(&probe);
    tw.Step();
    EXPECT_EQ(renderer.Stats().uiDrawCalls, 0);  // nothing carried over
}

TEST_F(RendererTest, SuspendedFramesDrawNothingAndScreenshotsNeedAGpu) {
    Add(engine::Meshes::Box(), {Material()});
    renderer.SetSuspended(true);
    tw.Step();
    // A suspended step still resets the counts, so Stats() does not show an older frame. After
    // resuming, the two calls are the sky and the box.
    EXPECT_EQ(renderer.Stats().drawCalls, 0);
    renderer.SetSuspended(false);
    tw.Step();
    EXPECT_EQ(renderer.Stats().drawCalls, 2);
    // The capture starts just before the call whose error it has to catch.
    engine::LogCapture log;
    EXPECT_FALSE(renderer.SaveScreenshot("/tmp/never-written.png"));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "[RENDER] No screenshot: this run draws nothing (no GPU context)."));
}

TEST_F(RendererTest, BrokenMeshIsReportedOnceAndSkipped) {
    auto broken = engine::Meshes::Quad();
    // Index 9 lies beyond the quad's four vertices, so the mesh fails validation.
    broken->SetIndices(0, {0, 1, 9});
    Add(broken, {Material()});
    engine::LogCapture log;
    // Three frames meet the same broken mesh but leave one error, so the report is remembered
    // between frames and does not flood the log.
    tw.Step(3);
    EXPECT_EQ(renderer.Stats().sceneDrawCalls, 0);
    EXPECT_EQ(log.Messages(engine::LogLevel::Error).size(), 1u);
}

TEST_F(RendererTest, CamerasDrawInDepthOrder) {
    auto* second = tw->CreateNode("Overlay camera");
    auto* cam2 = second->AddComponent<engine::Camera>();
    // This camera clears depth without painting a background, so the single sky call comes from
    // the fixture's camera.
    cam2->SetClearMode(engine::CameraClear::DepthOnly);
    cam2->SetDepth(1);
    Add(engine::Meshes::Box(), {Material()});
    tw.Step();
    EXPECT_EQ(renderer.Stats().cameras, 2);
    EXPECT_EQ(renderer.Stats().skyDrawCalls, 1);
    EXPECT_EQ(renderer.Stats().sceneDrawCalls, 2);  // the box, once per camera that sees it
}

}  // namespace

namespace {

// A backend that draws nothing but keeps the order of the items it was handed.
struct RecordingBackend : engine::NullRenderBackend {
    bool DrawsPixels() const override { return true; }
    void DrawScene(const engine::ScenePass& pass) override {
        // Clearing first means the list describes the latest pass, which is the whole frame when
        // there is one camera.
        order.clear();
        // Column 3 of the model matrix holds the translation. The camera looks along positive z,
        // so a larger value here is farther away.
        for (const engine::SceneItem& item : pass.items) order.push_back(item.model[3].z);
    }
    std::vector<float> order;  // each item's depth, in drawing order
};

// Transparent surfaces go far to near, every frame: when one moves past the others, the next frame's
// order follows it (the sort starts from last frame's order), also when items come and go.
TEST(RendererOrderTest, TransparentItemsStayFarToNearAsTheyMove) {
    TestWorld tw;
    auto backend = std::make_unique<RecordingBackend>();
    // The plain pointer is taken before ownership moves into the renderer, and is valid only as
    // long as that renderer lives.
    RecordingBackend* rec = backend.get();
    engine::Renderer renderer(std::move(backend));
    tw->AddSystem(&renderer);
    auto* cam = tw->CreateNode("Camera");
    cam->SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>();
    Material glass(ShaderKind::Lit, Color(1, 1, 1, 0.5f));
    glass.SetBlend(engine::BlendMode::Transparent);
    std::vector<engine::Node*> boxes;
    // The boxes are created near to far, the reverse of the order wanted, so creation order cannot
    // pass for sorted order.
    for (float z : {0.0f, 1.0f, 2.0f}) {
        auto* n = tw->CreateNode("Glass");
        n->SetPosition({0, 0, z});
        n->AddComponent<engine::MeshFilter>(engine::Meshes::Box());
        n->AddComponent<MeshRenderer>(std::vector<Material>{glass});
        boxes.push_back(n);
    }
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<float> order;
    };
    // The steps build on one another. The depths go from 0, 1, 2 to 5, 1, 2, then to -1, 1, 2; the
    // middle box then drops out and returns at 0.5. Each expected list is the active depths from
    // largest to smallest.
    const Step steps[] = {
        {"as placed", [] {}, {2, 1, 0}},
        {"the nearest moves to the back",
         [&] {
             boxes[0]->SetPosition({0, 0, 5});
         },
         {5, 2, 1}},
        {"the farthest comes to the front",
         [&] {
             // At z = -1 the box is still nine units in front of the camera, so it is reordered
             // and not culled.
             boxes[0]->SetPosition({0, 0, -1});
         },
         {2, 1, -1}},
        {"one goes", [&] { boxes[1]->SetActive(false); }, {2, -1}},
        {"and comes back in the middle",
         [&] {
             // The box returns at a new depth, so its place from before it was switched off would
             // not be enough to sort it.
             boxes[1]->SetActive(true);
             boxes[1]->SetPosition({0, 0, 0.5f});
         },
         {2, 0.5f, -1}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        tw.Step();
        EXPECT_EQ(rec->order, step.order);
    }
    tw->RemoveSystem(&renderer);
}

}  // namespace
