#include "render/DamageRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace render {

IntRect IntRect::Intersect(const IntRect& o) const {
    int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    int x1 = std::min(Right(), o.Right()), y1 = std::min(Bottom(), o.Bottom());
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

IntRect IntRect::Union(const IntRect& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    return {x0, y0, std::max(Right(), o.Right()) - x0, std::max(Bottom(), o.Bottom()) - y0};
}

namespace {

// Pixels whose centres lie inside the rectangle, as the software canvas clips.
IntRect CentresInside(PixelRect r) {
    int x0 = static_cast<int>(std::ceil(r.x - 0.5f)), y0 = static_cast<int>(std::ceil(r.y - 0.5f));
    int x1 = static_cast<int>(std::ceil(r.Right() - 0.5f)), y1 = static_cast<int>(std::ceil(r.Bottom() - 0.5f));
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// Every pixel the rectangle reaches, with a pixel to spare for rounding and filtering.
IntRect Around(PixelRect r) {
    if (!(r.w > 0) || !(r.h > 0)) return {};
    int x0 = static_cast<int>(std::floor(r.x)) - 1, y0 = static_cast<int>(std::floor(r.y)) - 1;
    int x1 = static_cast<int>(std::ceil(r.Right())) + 1, y1 = static_cast<int>(std::ceil(r.Bottom())) + 1;
    return {x0, y0, x1 - x0, y1 - y0};
}

// FNV-1a over the bytes of the values.
struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    void Bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    template <typename T>
    void Add(const T& v) {
        Bytes(&v, sizeof v);
    }
    void Add(float v) {
        if (v == 0) v = 0;  // -0 and 0 draw the same
        Bytes(&v, sizeof v);
    }
    void Add(std::string_view s) {
        Add(s.size());
        Bytes(s.data(), s.size());
    }
};

// A bar filled from the left or from the bottom, drawn upright: when only its fill amount
// changes, the pixels that change lie in the strip between the two amounts.
bool FillsAlong(const DamageRenderer::Op& op) {
    return op.kind == DamageRenderer::Op::Kind::Image &&
           (op.fill.method == engine::FillMethod::Horizontal || op.fill.method == engine::FillMethod::Vertical) &&
           op.place.AxisAligned() && op.place.a > 0 && op.place.d > 0;
}

// The pixels where the bar `a` and the same bar with `b`'s fill amount may differ.
IntRect FillStrip(const DamageRenderer::Op& a, const DamageRenderer::Op& b) {
    float lo = std::clamp(std::min(a.fill.amount, b.fill.amount), 0.0f, 1.0f);
    float hi = std::clamp(std::max(a.fill.amount, b.fill.amount), 0.0f, 1.0f);
    if (lo == hi) return {};
    // Two pixels to spare: a sprite copied pixel for pixel is snapped to whole pixels.
    constexpr int kSpare = 2;
    const Affine& m = a.place;
    IntRect strip = a.bounds;
    if (a.fill.method == engine::FillMethod::Horizontal) {
        int x0 = static_cast<int>(std::floor(m.tx + lo * m.a)) - kSpare;
        int x1 = static_cast<int>(std::ceil(m.tx + hi * m.a)) + kSpare;
        strip = {x0, a.bounds.y, x1 - x0, a.bounds.h};
    } else {  // shown from the bottom: v above 1 - amount
        int y0 = static_cast<int>(std::floor(m.ty + (1 - hi) * m.d)) - kSpare;
        int y1 = static_cast<int>(std::ceil(m.ty + (1 - lo) * m.d)) + kSpare;
        strip = {a.bounds.x, y0, a.bounds.w, y1 - y0};
    }
    return strip.Intersect(a.bounds);
}

std::uint64_t HashOf(const DamageRenderer::Op& op, bool withFillAmount = true) {
    Hasher h;
    h.Add(static_cast<int>(op.kind));
    h.Add(op.bounds.x), h.Add(op.bounds.y), h.Add(op.bounds.w), h.Add(op.bounds.h);
    h.Add(op.color.r), h.Add(op.color.g), h.Add(op.color.b), h.Add(op.color.a);
    switch (op.kind) {
        case DamageRenderer::Op::Kind::Clear: break;
        case DamageRenderer::Op::Kind::RoundedRect: h.Add(op.radius); [[fallthrough]];
        case DamageRenderer::Op::Kind::Rect:
            h.Add(op.rect.x), h.Add(op.rect.y), h.Add(op.rect.w), h.Add(op.rect.h);
            break;
        case DamageRenderer::Op::Kind::Image:
            // A painted sprite stays the same object while it is in use: the same address and
            // size in two consecutive frames is the same picture.
            h.Add(reinterpret_cast<std::uintptr_t>(op.image));
            h.Add(op.image->width), h.Add(op.image->height);
            h.Add(op.place.a), h.Add(op.place.b), h.Add(op.place.c), h.Add(op.place.d);
            h.Add(op.place.tx), h.Add(op.place.ty);
            h.Add(static_cast<int>(op.fill.method));
            if (withFillAmount) h.Add(op.fill.amount);
            break;
        case DamageRenderer::Op::Kind::Text:
            h.Add(std::string_view(op.text));
            h.Add(op.rect.x), h.Add(op.rect.y), h.Add(op.rect.w), h.Add(op.rect.h);
            h.Add(op.size), h.Add(op.minSize), h.Add(static_cast<int>(op.align)), h.Add(op.bold);
            break;
        case DamageRenderer::Op::Kind::PushClip:
        case DamageRenderer::Op::Kind::PopClip: break;
    }
    return h.h;
}

bool Draws(const DamageRenderer::Op& op) {
    return op.kind != DamageRenderer::Op::Kind::PushClip && op.kind != DamageRenderer::Op::Kind::PopClip;
}

}  // namespace

// A canvas that only writes down what it is asked to draw, with the pixels each call may touch.
class DamageRenderer::Recorder final : public Canvas {
public:
    Recorder(SoftwareCanvas& target, std::vector<Op>& ops) : _target(target), _ops(ops) {
        _clips.push_back({0, 0, target.Width(), target.Height()});
    }

    int Width() const override { return _target.Width(); }
    int Height() const override { return _target.Height(); }

    void Clear(engine::Color color) override {
        Op op;
        op.kind = Op::Kind::Clear;
        op.color = color;
        Add(std::move(op), IntRect{0, 0, Width(), Height()});
    }
    void FillRect(PixelRect rect, engine::Color color) override {
        if (color.a <= 0) return;
        Op op;
        op.kind = Op::Kind::Rect;
        op.rect = rect;
        op.color = color;
        Add(std::move(op), Around(rect));
    }
    void FillRoundedRect(PixelRect rect, float radius, engine::Color color) override {
        if (color.a <= 0) return;
        Op op;
        op.kind = Op::Kind::RoundedRect;
        op.rect = rect;
        op.radius = radius;
        op.color = color;
        Add(std::move(op), Around(rect));
    }
    void DrawImage(const Bitmap& image, const Affine& place, engine::Color tint, ImageFill fill) override {
        if (image.Empty() || tint.a <= 0) return;
        Op op;
        op.kind = Op::Kind::Image;
        op.image = &image;
        op.place = place;
        op.color = tint;
        op.fill = fill;
        Add(std::move(op), Around(place.Bounds(0, 0, 1, 1)));
    }
    void DrawText(std::string_view text, PixelRect box, float pixelSize, float minPixelSize, engine::Color color,
                  engine::TextAlign align, bool bold) override {
        PixelRect drawn = _target.TextBounds(text, box, pixelSize, minPixelSize, color, align, bold);
        if (!(drawn.w > 0)) return;
        Op op;
        op.kind = Op::Kind::Text;
        op.text = std::string(text);
        op.rect = box;
        op.size = pixelSize;
        op.minSize = minPixelSize;
        op.color = color;
        op.align = align;
        op.bold = bold;
        Add(std::move(op), Around(drawn));
    }
    void PushClip(PixelRect rect) override {
        _clips.push_back(_clips.back().Intersect(CentresInside(rect)));
        Op op;
        op.kind = Op::Kind::PushClip;
        op.rect = rect;
        _ops.push_back(std::move(op));
    }
    void PopClip() override {
        if (_clips.size() > 1) _clips.pop_back();
        Op op;
        op.kind = Op::Kind::PopClip;
        _ops.push_back(std::move(op));
    }

private:
    void Add(Op op, IntRect reach) {
        op.bounds = reach.Intersect(_clips.back());
        if (op.bounds.Empty()) return;  // clipped away: draws nothing
        op.hash = HashOf(op);
        op.id = FillsAlong(op) ? HashOf(op, false) : op.hash;
        _ops.push_back(std::move(op));
    }

    SoftwareCanvas& _target;
    std::vector<Op>& _ops;
    std::vector<IntRect> _clips;
};

const std::vector<IntRect>& DamageRenderer::Render(const engine::Node& root, SoftwareCanvas& canvas,
                                                   const Viewport& viewport) {
    _damage.clear();
    _overlaid = 0;
    std::swap(_previous, _current);
    _current.clear();
    // Another palette paints every sprite again: the last frame's pictures are gone.
    if (root.drawOptions.colourBlindPalette != _colourBlind) _full = true;
    _colourBlind = root.drawOptions.colourBlindPalette;
    Recorder recorder(canvas, _current);
    _stats = _nodes.Render(root, recorder, viewport);
    Age();
    Keep();

    const IntRect all{0, 0, canvas.Width(), canvas.Height()};
    if (canvas.Width() != _width || canvas.Height() != _height) _full = true;
    _width = canvas.Width();
    _height = canvas.Height();
    bool whole = _full;
    if (_full) _settledValid = false;
    _full = false;
    if (!whole) {
        _damage = Changes(false, all);
        long long area = 0;
        for (const IntRect& r : _damage) area += r.Area();
        whole = static_cast<double>(area) > kFullRepaintShare * static_cast<double>(all.Area());
    }
    if (_settledValid) UpdateSettled(canvas, all);
    if (whole) {
        _damage.assign(1, all);
        Replay(canvas, nullptr, Layer::All);  // its Clear ages the text cache
        return _damage;
    }
    canvas.Texts().NextFrame();
    for (const IntRect& r : _damage) {
        if (WorthOverlaying(r)) {
            if (!_settledValid) BuildSettled(canvas, all);
            canvas.CopyFrom(_settled, r.x, r.y, r.w, r.h);
            Replay(canvas, &r, Layer::Over);
            ++_overlaid;
        } else {
            Replay(canvas, &r, Layer::All);
        }
    }
    return _damage;
}

// Each operation drawn in the previous frame as well is a frame older; a new one starts at 0.
void DamageRenderer::Age() {
    struct Seen {
        int count = 0;
        int age = kSettledFrames;  // the youngest of them
    };
    std::unordered_map<std::uint64_t, Seen> seen;
    for (const Op& op : _previous) {
        if (!Draws(op)) continue;
        Seen& s = seen[op.hash];
        ++s.count;
        s.age = std::min(s.age, op.age);
    }
    for (Op& op : _current) {
        if (!Draws(op)) continue;
        auto it = seen.find(op.hash);
        if (it != seen.end() && it->second.count > 0) {
            --it->second.count;
            op.age = std::min(it->second.age + 1, kSettledFrames);
        }
    }
}

// A settled operation is kept in the settled picture unless it is drawn over a pixel that an
// earlier operation left out of it may touch: then it is left out too.
void DamageRenderer::Keep() {
    _over.clear();
    for (Op& op : _current) {
        if (!Draws(op)) continue;
        op.kept = op.age >= kSettledFrames;
        for (std::size_t i = 0; op.kept && i < _over.size(); ++i)
            if (_over[i].Intersects(op.bounds)) op.kept = false;
        if (!op.kept) _over.push_back(op.bounds);
    }
}

std::vector<IntRect> DamageRenderer::Changes(bool keptOnly, const IntRect& all) const {
    auto counts = [keptOnly](const Op& op) { return Draws(op) && (!keptOnly || op.kept); };
    std::vector<IntRect> rects;
    auto touch = [&rects](const IntRect& r) {
        if (!r.Empty()) rects.push_back(r);
    };
    // Operations in both lists (as many times as they are in both).
    std::vector<char> inBothNew(_current.size(), 0), inBothOld(_previous.size(), 0);  // 1 the same, 2 refilled
    std::unordered_map<std::uint64_t, int> count;
    for (const Op& op : _previous)
        if (counts(op)) ++count[op.hash];
    for (std::size_t i = 0; i < _current.size(); ++i) {
        if (!counts(_current[i])) continue;
        auto it = count.find(_current[i].hash);
        if (it != count.end() && it->second > 0) --it->second, inBothNew[i] = 1;
    }
    count.clear();
    for (const Op& op : _current)
        if (counts(op)) ++count[op.hash];
    for (std::size_t i = 0; i < _previous.size(); ++i) {
        if (!counts(_previous[i])) continue;
        auto it = count.find(_previous[i].hash);
        if (it != count.end() && it->second > 0) --it->second, inBothOld[i] = 1;
    }
    // A bar whose fill amount changed is the same bar but for the strip between the amounts.
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> refillable;  // by id, in drawing order
    for (std::size_t i = _previous.size(); i-- > 0;)
        if (counts(_previous[i]) && !inBothOld[i] && FillsAlong(_previous[i])) refillable[_previous[i].id].push_back(i);
    for (std::size_t i = 0; i < _current.size(); ++i) {
        const Op& op = _current[i];
        if (!counts(op) || inBothNew[i] || !FillsAlong(op)) continue;
        auto it = refillable.find(op.id);
        if (it == refillable.end() || it->second.empty()) continue;
        std::size_t was = it->second.back();
        it->second.pop_back();
        inBothNew[i] = inBothOld[was] = 2;
        touch(FillStrip(op, _previous[was]));
    }
    // The others appeared or went away.
    std::vector<std::size_t> keptNew, keptOld;
    for (std::size_t i = 0; i < _current.size(); ++i) {
        if (!counts(_current[i])) continue;
        if (inBothNew[i])
            keptNew.push_back(i);
        else
            touch(_current[i].bounds);
    }
    for (std::size_t i = 0; i < _previous.size(); ++i) {
        if (!counts(_previous[i])) continue;
        if (inBothOld[i])
            keptOld.push_back(i);
        else
            touch(_previous[i].bounds);
    }
    // Of the operations in both, those whose place in the drawing order changed: a pixel that
    // none of the marked operations touches sees the same operations in the same order.
    for (std::size_t k = 0; k < keptNew.size() && k < keptOld.size(); ++k) {
        const Op& now = _current[keptNew[k]];
        const Op& before = _previous[keptOld[k]];
        bool same = inBothNew[keptNew[k]] == inBothOld[keptOld[k]] &&
                    (inBothNew[keptNew[k]] == 1 ? now.hash == before.hash : now.id == before.id);
        if (!same) {
            touch(now.bounds);
            touch(before.bounds);
        }
    }

    // Overlapping or close rectangles become one; then the closest pairs until few are left.
    for (IntRect& r : rects) r = r.Intersect(all);
    std::erase_if(rects, [](const IntRect& r) { return r.Empty(); });
    auto waste = [](const IntRect& a, const IntRect& b) { return a.Union(b).Area() - a.Area() - b.Area(); };
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                if (rects[i].Intersects(rects[j]) || waste(rects[i], rects[j]) <= 0) {
                    rects[i] = rects[i].Union(rects[j]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
            }
        }
    }
    while (rects.size() > static_cast<std::size_t>(kMostRects)) {
        std::size_t bi = 0, bj = 1;
        long long best = waste(rects[0], rects[1]);
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                if (long long w = waste(rects[i], rects[j]); w < best) best = w, bi = i, bj = j;
        rects[bi] = rects[bi].Union(rects[bj]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
    }
    // A merge may have made two overlap: then one repaint of their union.
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size();)
            if (rects[i].Intersects(rects[j])) {
                rects[i] = rects[i].Union(rects[j]);
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                j = i + 1;
            } else {
                ++j;
            }
    return rects;
}

// The settled picture follows its operations as the screen follows all of them; when most of
// it changed it is dropped, to be drawn whole again once a frame can use it.
void DamageRenderer::UpdateSettled(SoftwareCanvas& canvas, const IntRect& all) {
    std::vector<IntRect> rects = Changes(true, all);
    if (rects.empty()) return;
    long long area = 0;
    for (const IntRect& r : rects) area += r.Area();
    if (static_cast<double>(area) > kFullRepaintShare * static_cast<double>(all.Area())) {
        _settledValid = false;
        return;
    }
    canvas.SwapPixels(_settled);
    for (const IntRect& r : rects) Replay(canvas, &r, Layer::Kept);
    canvas.SwapPixels(_settled);
}

void DamageRenderer::BuildSettled(SoftwareCanvas& canvas, const IntRect& all) {
    if (_settled.width != all.w || _settled.height != all.h) _settled = Bitmap(all.w, all.h);
    canvas.SwapPixels(_settled);
    Replay(canvas, &all, Layer::Kept);  // clipped to the canvas: the text cache ages once a frame
    canvas.SwapPixels(_settled);
    _settledValid = true;
}

// Copying the settled picture pays when it holds more of `r` than the clearing.
bool DamageRenderer::WorthOverlaying(const IntRect& r) const {
    int kept = 0;
    for (const Op& op : _current)
        if (Draws(op) && op.kept && op.bounds.Intersects(r) && ++kept > 1) return true;
    return false;
}

void DamageRenderer::Replay(SoftwareCanvas& canvas, const IntRect* only, Layer layer) const {
    if (only) {
        canvas.PushClip({static_cast<float>(only->x), static_cast<float>(only->y), static_cast<float>(only->w),
                         static_cast<float>(only->h)});
    }
    for (const Op& op : _current) {
        if (Draws(op)) {
            if (only && !op.bounds.Intersects(*only)) continue;
            if (layer == Layer::Kept && !op.kept) continue;
            if (layer == Layer::Over && op.kept) continue;
        }
        switch (op.kind) {
            case Op::Kind::Clear:
                if (only)
                    canvas.FillRect({0, 0, static_cast<float>(canvas.Width()), static_cast<float>(canvas.Height())},
                                    {op.color.r, op.color.g, op.color.b, 1});
                else
                    canvas.Clear(op.color);
                break;
            case Op::Kind::Rect: canvas.FillRect(op.rect, op.color); break;
            case Op::Kind::RoundedRect: canvas.FillRoundedRect(op.rect, op.radius, op.color); break;
            case Op::Kind::Image: canvas.DrawImage(*op.image, op.place, op.color, op.fill); break;
            case Op::Kind::Text: canvas.DrawText(op.text, op.rect, op.size, op.minSize, op.color, op.align, op.bold); break;
            case Op::Kind::PushClip: canvas.PushClip(op.rect); break;
            case Op::Kind::PopClip: canvas.PopClip(); break;
        }
    }
    if (only) canvas.PopClip();
}

}  // namespace render
