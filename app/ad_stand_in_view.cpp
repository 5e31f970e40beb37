#include "app/ad_stand_in_view.h"

#include <cmath>
#include <string>

#include "host/desktop/DesktopHost.h"
#include "platform/render/render_context.h"
#include "platform/runtime/director.h"
#include "platform/scene/label.h"
#include "platform/scene/node.h"

using namespace vl;

namespace {
// These index boxes_, whose size of 5 has to grow with them.
enum { kBanner, kRect, kIcon, kInterstitial, kRewarded };

// A flat rectangle with a caption; the content size is the rectangle.
class Placeholder : public Node {
public:
    Color4 fill{0, 0, 0, 255};
    void draw(RenderContext& ctx, const Affine& world, uint8_t opacity) override {
        Size s = content_size();
        Color4 c = fill;
        // Scales the fill's own alpha by the inherited opacity: 240 at opacity 128 gives 120.
        c.a = uint8_t(unsigned(c.a) * opacity / 255);
        ctx.draw_quad(nullptr, world, Rect(0, 0, s.width, s.height), Rect(0, 0, 1, 1), c);
    }
    const char* kind() const override { return "AdPlaceholder"; }
};
}  // namespace

AdStandInView::AdStandInView() : root_(Node::create()) {
    boxes_[kBanner] = box(kBanner, "BANNER AD", 0x2a6fdbff);
    boxes_[kRect] = box(kRect, "BOX AD", 0x7b3fc4ff);
    boxes_[kIcon] = box(kIcon, "ICON AD", 0xe08a1eff);
    boxes_[kInterstitial] = box(kInterstitial, "INTERSTITIAL AD\ntap to close", 0x111827f0);
    boxes_[kRewarded] = box(kRewarded, "REWARDED AD", 0x0f5132f0);
}

AdStandInView::~AdStandInView() = default;

// The colour is packed as red, green, blue, alpha from the top byte down: 0x2a6fdbff is 42, 111,
// 219, 255. The returned pointer is borrowed, since root_ keeps the box alive. If the label cannot
// be made, the box simply has no caption, which draw allows for.
Node* AdStandInView::box(int, const char* text, unsigned rgba) {
    auto* p = make_node<Placeholder>();
    p->fill = {uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8), uint8_t(rgba)};
    p->set_visible(false);
    if (auto* l = Label::create(text, "IMPACT.TTF", 28)) {
        l->set_name("caption");
        l->set_text_color({255, 255, 255, 255});
        p->add_child(l);
    }
    root_->add_child(p);
    return p;
}

void AdStandInView::draw(RenderContext& ctx, const AdStandInState& s) {
    Size win = Director::instance().window_size();
    // Only the banner's height comes in window pixels. In a window 2272 high the factor is 0.5, so
    // a 100 pixel banner takes the top 50 units. A window without height falls back to 1 instead
    // of dividing by zero.
    float px_to_design = win.height > 0 ? 1136.0f / win.height : 1.0f;
    auto place = [](Node* n, float x, float y, float w, float h, bool shown) {
        n->set_visible(shown);
        if (!shown) return;
        n->set_position(x, y);
        n->set_content_size({w, h});
        if (Node* c = n->child_by_name("caption")) c->set_position(w / 2, h / 2);
    };
    float bh = float(s.banner_px) * px_to_design;
    place(boxes_[kBanner], 0, 1136 - bh, 640, bh, s.banner_shown && bh > 0);
    // Where the SDK puts its rectangle is its own business; the bottom edge
    // keeps the stand-in clear of most popup buttons.
    place(boxes_[kRect], 190, 0, 260, 150, s.rect_shown);
    // The state gives the icon's centre and place wants its corner: x 320 with width 100 starts at
    // 270.
    place(boxes_[kIcon], float(s.icon_x) - s.icon_w / 2.0f, float(s.icon_y) - s.icon_h / 2.0f, float(s.icon_w),
          float(s.icon_h), s.icon_shown && s.icon_w > 0 && s.icon_h > 0);
    place(boxes_[kInterstitial], 0, 0, 640, 1136, s.interstitial_shown);
    place(boxes_[kRewarded], 0, 0, 640, 1136, s.rewarded_shown);
    // Rounding up shows 5 for 4.2 seconds left, and 0 only when the time has run out.
    if (s.rewarded_shown)
        if (auto* l = dynamic_cast<Label*>(boxes_[kRewarded]->child_by_name("caption")))
            l->set_string("REWARDED AD\n" + std::to_string(int(std::ceil(s.rewarded_left))));
    root_->visit(ctx, Affine::identity(), 255);
}
