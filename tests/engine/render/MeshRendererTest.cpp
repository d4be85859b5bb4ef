// MeshRenderer and Material: each renderer owns its copies of its materials (template copies too),
// shared slots show one change everywhere until a renderer takes its own copy, and properties by
// name read back what was written.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "support/TestShaders.h"
#include "support/TestWorld.h"

using engine::Color;
using engine::Material;
using engine::MeshRenderer;
using engine::ShaderKind;

namespace {

// The tests build renderers in a short-lived world, write to a material through one of them and
// read it back through the others, which tells a private copy from a shared one. MakeFloorTemplate
// gives the eight-slot source for the copying and describing tests. MaterialAt and Materials are
// the routes for writing, while DrawMaterial reads what a slot resolves to for drawing. No frame
// is stepped, so a change has to show at once.
const Color kWall(0.8f, 0.8f, 0.75f);
const Color kRed(0.9f, 0.1f, 0.1f);

// The slots start as eight equal copies of one material, so a later difference between two of them
// comes from a test's own write.
MeshRenderer* MakeFloorTemplate(engine::World& world) {
    auto* node = world.CreateNode("Floor");
    node->AddComponent<engine::MeshFilter>(QuadStrip(8));
    std::vector<Material> columns(8, Material(ColumnShader(), kWall));
    return node->AddComponent<MeshRenderer>(std::move(columns));
}

TEST(MeshRendererTest, EveryCopyOwnsItsMaterials) {
    TestWorld tw;
    MeshRenderer* source = MakeFloorTemplate(tw.world());
    MeshRenderer* a = tw->Instantiate(source);
    MeshRenderer* b = tw->Instantiate(source);
    ASSERT_EQ(a->MaterialCount(), 8);

    // Slot 2 is written through the pointer and slot 3 through the list, so both routes must lead
    // to this renderer's own materials.
    a->MaterialAt(2)->SetColor("_FadeColor", kRed);
    a->MaterialAt(2)->SetFloat("_Cutoff", 0.25f);
    a->Materials()[3].SetMainColor(Color::Black());

    EXPECT_EQ(a->MaterialAt(2)->GetColor("_FadeColor"), kRed);
    EXPECT_FLOAT_EQ(a->MaterialAt(2)->GetFloat("_Cutoff"), 0.25f);
    for (MeshRenderer* other : {source, b}) {
        // Clear and 0 are the starting values of these two properties; a material still shared
        // with `a` would show red and 0.25 here.
        EXPECT_EQ(other->MaterialAt(2)->GetColor("_FadeColor"), Color::Clear());
        EXPECT_FLOAT_EQ(other->MaterialAt(2)->GetFloat("_Cutoff"), 0.0f);
        EXPECT_EQ(other->MaterialAt(3)->MainColor(), kWall);
    }
    // A copy of the changed copy starts from its values and is again its own.
    MeshRenderer* c = tw->Instantiate(a);
    EXPECT_FLOAT_EQ(c->MaterialAt(2)->GetFloat("_Cutoff"), 0.25f);
    c->MaterialAt(2)->SetFloat("_Cutoff", 1.0f);
    EXPECT_FLOAT_EQ(a->MaterialAt(2)->GetFloat("_Cutoff"), 0.25f);
    // Eight slots make 0 to 7 valid. An index past either end gives null, so a caller must check
    // the result before using it.
    EXPECT_EQ(a->MaterialAt(8), nullptr);
    EXPECT_EQ(a->MaterialAt(-1), nullptr);
}

TEST(MeshRendererTest, SharedSlotsShowOneChangeUntilMadeOwn) {
    TestWorld tw;
    auto cable = std::make_shared<Material>(ShaderKind::Lit, Color(0.2f, 0.2f, 0.2f));
    auto* n1 = tw->CreateNode("Cable1");
    auto* r1 = n1->AddComponent<MeshRenderer>();
    r1->SetSharedMaterials({cable});
    // The copy is made after sharing, so it refers to the same cable material instead of cloning
    // it.
    MeshRenderer* r2 = tw->Instantiate(r1);

    cable->SetMainColor(kRed);
    // Reading goes through DrawMaterial because MaterialAt would give the renderer its own copy
    // and end the sharing.
    EXPECT_EQ(r1->DrawMaterial(0).MainColor(), kRed);
    EXPECT_EQ(r2->DrawMaterial(0).MainColor(), kRed);

    r2->MaterialAt(0)->SetMainColor(Color::White());  // r2 takes its own copy
    // Taking a copy empties the shared slot, and DrawMaterial then resolves to the renderer's own
    // material.
    EXPECT_EQ(r2->SharedMaterials()[0], nullptr);
    EXPECT_EQ(r2->DrawMaterial(0).MainColor(), Color::White());
    EXPECT_EQ(r1->DrawMaterial(0).MainColor(), kRed);
    EXPECT_EQ(cable->MainColor(), kRed);
}

TEST(MeshRendererTest, PropertiesByName) {
    Material m(ColumnShader());
    EXPECT_EQ(m.GetColor("_Color"), Color::White());
    EXPECT_FLOAT_EQ(m.GetFloat("_Windows"), 1.0f);
    // An unknown name reads as Clear or 0 instead of failing, so HasFloat is needed to tell an
    // absent value from a stored zero.
    EXPECT_EQ(m.GetColor("_Missing"), Color::Clear());
    EXPECT_FLOAT_EQ(m.GetFloat("_Missing"), 0.0f);
    EXPECT_FALSE(m.HasFloat("_Gloss"));
    m.SetFloat("_Gloss", 0.4f);
    // The second write replaces the first under the same name, which is why the count below is 3
    // and not 4.
    m.SetFloat("_Gloss", 0.5f);
    m.SetColor("_Rim", kRed);
    m.SetColor("_Color", kWall);
    EXPECT_TRUE(m.HasFloat("_Gloss"));
    EXPECT_FLOAT_EQ(m.GetFloat("_Gloss"), 0.5f);
    EXPECT_EQ(m.GetColor("_Rim"), kRed);
    EXPECT_EQ(m.MainColor(), kWall);
    int floats = 0;
    m.ForEachFloat([&](std::string_view, float) { floats++; });
    EXPECT_EQ(floats, 3);  // _Cutoff, _Windows, _Gloss
}

TEST(MeshRendererTest, DescribeReportsMaterialValues) {
    TestWorld tw;
    MeshRenderer* r = MakeFloorTemplate(tw.world());
    r->MaterialAt(1)->SetFloat("_Cutoff", 0.5f);
    nlohmann::json j;
    r->Describe(j);
    ASSERT_EQ(j["materials"].size(), 8u);
    EXPECT_EQ(j["materials"][1]["shader"], "Column");
    EXPECT_FLOAT_EQ(j["materials"][1]["_Cutoff"].get<float>(), 0.5f);
}

}  // namespace
