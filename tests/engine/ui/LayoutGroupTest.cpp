// Horizontal (and vertical) layout groups: padding, spacing, alignment and size control.
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "support/UiTestHelpers.h"

using engine::TextAnchor;
using engine::UiBuilder;
using engine::UiRect;
using Place = engine::UiBuilder::Place;

namespace {

// A 600 x 200 row at the screen's bottom-left, with three children of widths 100, 150 and 50.
struct Row {
    UiTestScene scene{1080, 1920};
    engine::HorizontalLayoutGroup* group = nullptr;
    std::vector<UiRect*> children;

    Row() {
        UiRect* holder = UiBuilder::CreateRect(scene.root(), "row", Place::At({0, 0}, {0, 0}, {600, 200}, {0, 0}));
        group = holder->GetNode()->AddComponent<engine::HorizontalLayoutGroup>();
        group->SetPadding({10, 20, 30, 40});
        group->SetSpacing(15);
        for (float w : {100.0f, 150.0f, 50.0f})
            children.push_back(UiBuilder::CreateRect(holder->GetNode(), "c", Place::At({0.5f, 0.5f}, {0, 0}, {w, 60})));
    }
    std::vector<float> Lefts() {
        std::vector<float> out;
        for (UiRect* c : children) out.push_back(c->ScreenRect().x);
        return out;
    }
};

TEST(LayoutGroup, PlacesChildrenAfterThePaddingWithSpacing) {
    struct Case {
        TextAnchor alignment;
        std::vector<float> lefts;
        float bottom;
    };
    // Content width 100 + 150 + 50 + 2 * 15 = 330 of 600 - 30 inner: 240 to spare.
    const Case cases[] = {
        {TextAnchor::UpperLeft, {10, 125, 290}, 200 - 30 - 60},
        {TextAnchor::MiddleCenter, {130, 245, 410}, 40 + (200 - 70 - 60) / 2.0f},
        {TextAnchor::LowerRight, {250, 365, 530}, 40},
    };
    for (const Case& c : cases) {
        Row row;
        row.group->SetChildAlignment(c.alignment);
        row.scene.Step();
        EXPECT_EQ(row.Lefts(), c.lefts) << engine::TextAnchorName(c.alignment);
        EXPECT_FLOAT_EQ(row.children[0]->ScreenRect().y, c.bottom) << engine::TextAnchorName(c.alignment);
        // Width control is not turned on here, so the child keeps its own 150.
        EXPECT_FLOAT_EQ(row.children[1]->ScreenRect().width, 150.0f);
    }
}

TEST(LayoutGroup, ControlledSizesShareTheFreeSpaceAndSkipIgnoredOrInactiveChildren) {
    Row row;
    row.group->SetChildControlWidth(true);
    row.group->SetChildControlHeight(true);
    row.group->SetChildForceExpandWidth(true);
    row.group->SetChildForceExpandHeight(true);
    for (UiRect* c : row.children) c->GetNode()->AddComponent<engine::LayoutElement>()->SetPreferredWidth(100);
    UiRect* ignored =
        UiBuilder::CreateRect(row.group->GetNode(), "ignored", Place::At({0, 0}, {5, 5}, {10, 10}, {0, 0}));
    ignored->GetNode()->AddComponent<engine::LayoutElement>()->SetIgnoreLayout(true);
    UiRect* off = UiBuilder::CreateRect(row.group->GetNode(), "off", Place::At({0, 0}, {0, 0}, {10, 10}));
    off->GetNode()->SetActive(false);
    row.scene.Step();

    // Inner width 570, spacing 30: each child gets 100 + (570 - 330) / 3 = 180.
    EXPECT_EQ(row.Lefts(), (std::vector<float>{10, 205, 400}));
    for (UiRect* c : row.children) {
        EXPECT_FLOAT_EQ(c->ScreenRect().width, 180.0f);
        EXPECT_FLOAT_EQ(c->ScreenRect().height, 130.0f);  // 200 - 30 - 40
    }
    EXPECT_FLOAT_EQ(ignored->ScreenRect().x, 5.0f);
    EXPECT_FLOAT_EQ(row.group->PreferredSize().x, 10 + 300 + 30 + 20);
}

TEST(LayoutGroup, VerticalGroupsStackFromTheTop) {
    UiTestScene scene(1080, 1920);
    UiRect* column = UiBuilder::CreateRect(scene.root(), "column", Place::At({0, 0}, {0, 0}, {300, 500}, {0, 0}));
    auto* group = column->GetNode()->AddComponent<engine::VerticalLayoutGroup>();
    group->SetPadding({0, 0, 20, 0});
    group->SetSpacing(10);
    UiRect* a = UiBuilder::CreateRect(column->GetNode(), "a", Place::At({0, 0}, {0, 0}, {100, 50}));
    UiRect* b = UiBuilder::CreateRect(column->GetNode(), "b", Place::At({0, 0}, {0, 0}, {100, 70}));
    scene.Step();
    EXPECT_FLOAT_EQ(a->ScreenRect().YMax(), 480.0f);
    EXPECT_FLOAT_EQ(b->ScreenRect().YMax(), 420.0f);
    EXPECT_FLOAT_EQ(b->ScreenRect().y, 350.0f);
}

}  // namespace
