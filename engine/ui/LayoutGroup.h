// LayoutGroup: places the active children of its node in a row (HorizontalLayoutGroup) or a column
// (VerticalLayoutGroup) inside its rectangle — padding, spacing, child alignment, and optionally
// their sizes (preferred, then flexible share). The UI system applies it in every layout pass.
#pragma once

#include <glm/vec2.hpp>

#include "engine/Component.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class UiRect;

class LayoutGroup : public Component {
public:
    const RectOffset& Padding() const { return padding_; }
    void SetPadding(const RectOffset& p) { padding_ = p; }
    float Spacing() const { return spacing_; }
    void SetSpacing(float s) { spacing_ = s; }
    TextAnchor ChildAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor a) { childAlignment_ = a; }
    // When set, the group sizes children along that axis (from preferred sizes and flexible shares);
    // otherwise children keep their own size. Off by default.
    bool ChildControlWidth() const { return controlWidth_; }
    void SetChildControlWidth(bool v) { controlWidth_ = v; }
    bool ChildControlHeight() const { return controlHeight_; }
    void SetChildControlHeight(bool v) { controlHeight_ = v; }
    // When set, children share the free space along that axis. Off by default.
    bool ChildForceExpandWidth() const { return expandWidth_; }
    void SetChildForceExpandWidth(bool v) { expandWidth_ = v; }
    bool ChildForceExpandHeight() const { return expandHeight_; }
    void SetChildForceExpandHeight(bool v) { expandHeight_ = v; }

    bool IsVertical() const { return vertical_; }
    // Places the children now; the layout pass calls it every frame.
    void ApplyLayout();
    // Padding plus the children's sizes and spacing along the group's axis, and the largest child
    // plus padding across it.
    glm::vec2 PreferredSize() const;

    void Describe(nlohmann::json& out) const override;

protected:
    explicit LayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    struct ChildSizes {
        float min = 0, preferred = 0, flexible = 0;
    };
    ChildSizes Sizes(const UiRect& child, glm::vec2 parentSize, int axis, bool control, bool expand) const;

    RectOffset padding_;
    float spacing_ = 0.0f;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    bool controlWidth_ = false, controlHeight_ = false;
    bool expandWidth_ = false, expandHeight_ = false;
    bool vertical_ = false;
};

}  // namespace engine
