// LayoutElement: overrides what a layout group reads from a child — preferred and flexible size —
// or takes the child out of the group's layout altogether. Optional; without it a child's preferred
// size comes from its graphic (a text's width) or its rectangle.
#pragma once

#include "engine/Component.h"

namespace engine {

class LayoutElement : public ComponentOf<LayoutElement> {
public:
    bool IgnoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool v) { ignoreLayout_ = v; }
    // Negative values mean "not set".
    float MinWidth() const { return minWidth_; }
    void SetMinWidth(float v) { minWidth_ = v; }
    float MinHeight() const { return minHeight_; }
    void SetMinHeight(float v) { minHeight_ = v; }
    float PreferredWidth() const { return preferredWidth_; }
    void SetPreferredWidth(float v) { preferredWidth_ = v; }
    float PreferredHeight() const { return preferredHeight_; }
    void SetPreferredHeight(float v) { preferredHeight_ = v; }
    float FlexibleWidth() const { return flexibleWidth_; }
    void SetFlexibleWidth(float v) { flexibleWidth_ = v; }
    float FlexibleHeight() const { return flexibleHeight_; }
    void SetFlexibleHeight(float v) { flexibleHeight_ = v; }

    std::string TypeName() const override { return "LayoutElement"; }

private:
    bool ignoreLayout_ = false;
    float minWidth_ = -1, minHeight_ = -1;
    float preferredWidth_ = -1, preferredHeight_ = -1;
    float flexibleWidth_ = -1, flexibleHeight_ = -1;
};

}  // namespace engine
