#pragma once
#include "platform/core/object.h"

namespace vl {
class Node;
class RenderContext;
}  // namespace vl
struct AdStandInState;

// Draws the desktop's ad stand-in over the game as labelled placeholders.
class AdStandInView {
public:
    AdStandInView();
    ~AdStandInView();
    void draw(vl::RenderContext& ctx, const AdStandInState& s);

private:
    struct Box;
    vl::Node* box(int i, const char* text, unsigned rgba);
    vl::Ref<vl::Node> root_;
    vl::Node* boxes_[5] = {};
};
