#include "engine/resample.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

constexpr float kFixedOne = 65536.0f;  // texel positions in 16.16 fixed point
constexpr uint32_t kEvenChannels = 0x00FF00FF;

// (1 - f) * a + f * b for each channel, f in 256ths; the sums fit each channel's 16-bit lane.
inline uint32_t mix(uint32_t a, uint32_t b, uint32_t f) {
    const uint32_t g = 256 - f;
    const uint32_t even = (((a & kEvenChannels) * g + (b & kEvenChannels) * f) >> 8) & kEvenChannels;
    const uint32_t odd = ((((a >> 8) & kEvenChannels) * g + ((b >> 8) & kEvenChannels) * f) >> 8) & kEvenChannels;
    return even | (odd << 8);
}

// Pixel centres this close to an edge of a quad lie on it.
constexpr float kOnEdge = 1e-4f;

// Narrows [from, to) to the pixel centres x of a row at which `start + x * step` lies within
// [0, 1]. As GL draws into a window (whose rows it counts from the bottom), a centre on an edge
// belongs to the quad on the edge's right or upper side: an edge that the row crosses counts where
// the span begins, not where it ends; an edge along the row (`step` 0) counts where the value
// grows upwards (`stepDown` below 0) from it.
void keepWithin(float start, float step, float stepDown, float& from, float& to) {
    if (step == 0) {
        const bool inside = start > kOnEdge && start < 1 - kOnEdge;
        const bool onBottom =
            (std::fabs(start) <= kOnEdge && stepDown < 0) || (std::fabs(start - 1) <= kOnEdge && stepDown > 0);
        if (!inside && !onBottom) to = from;
        return;
    }
    float a = (0 - start) / step, b = (1 - start) / step;
    if (a > b) std::swap(a, b);
    from = std::max(from, a);
    to = std::min(to, b);
}
}  // namespace

PixelBox pixelsCovered(const PixelQuad& q, int screenW, int screenH) {
    const float xs[4] = {q.x, q.x + q.widthX, q.x + q.widthX + q.heightX, q.x + q.heightX};
    const float ys[4] = {q.y, q.y + q.widthY, q.y + q.widthY + q.heightY, q.y + q.heightY};
    const int left = std::max(0, static_cast<int>(std::floor(*std::min_element(xs, xs + 4))));
    const int top = std::max(0, static_cast<int>(std::floor(*std::min_element(ys, ys + 4))));
    const int right = std::min(screenW, static_cast<int>(std::ceil(*std::max_element(xs, xs + 4))));
    const int bottom = std::min(screenH, static_cast<int>(std::ceil(*std::max_element(ys, ys + 4))));
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

void resampleQuad(const PixelImage& texture, float partX, float partY, float partW, float partH, const PixelQuad& q,
                  const PixelBox& box, PixelImage& out) {
    for (int row = 0; row < box.h; ++row)
        std::memset(out.pixels + static_cast<size_t>(row) * static_cast<size_t>(out.pitch), 0,
                    static_cast<size_t>(box.w) * sizeof(uint32_t));
    const float det = q.widthX * q.heightY - q.widthY * q.heightX;
    if (std::fabs(det) < 1e-6f || texture.width <= 0 || texture.height <= 0) return;
    // Where a pixel centre lies across the quad: along its width (a) and its height (b), 0 to 1.
    const float dadx = q.heightY / det, dady = -q.heightX / det;
    const float dbdx = -q.widthY / det, dbdy = q.widthX / det;
    const int lastX = texture.width - 1, lastY = texture.height - 1;
    for (int row = 0; row < box.h; ++row) {
        const float cy = static_cast<float>(box.y + row) + 0.5f - q.y;
        const float cx0 = static_cast<float>(box.x) + 0.5f - q.x;
        const float a0 = cx0 * dadx + cy * dady, b0 = cx0 * dbdx + cy * dbdy;
        float from = 0, to = static_cast<float>(box.w);
        keepWithin(a0, dadx, dady, from, to);
        keepWithin(b0, dbdx, dbdy, from, to);
        const int first = std::max(0, static_cast<int>(std::ceil(from - kOnEdge)));
        const int last = std::min(box.w - 1, static_cast<int>(std::ceil(to - kOnEdge)) - 1);
        if (first > last) continue;
        // Texel coordinates of the first pixel, less half a texel: the texel whose centre lies before it.
        const float a = a0 + static_cast<float>(first) * dadx, b = b0 + static_cast<float>(first) * dbdx;
        auto u = static_cast<int32_t>(std::lround((partX + a * partW - 0.5f) * kFixedOne));
        auto v = static_cast<int32_t>(std::lround((partY + b * partH - 0.5f) * kFixedOne));
        const auto du = static_cast<int32_t>(std::lround(dadx * partW * kFixedOne));
        const auto dv = static_cast<int32_t>(std::lround(dbdx * partH * kFixedOne));
        uint32_t* target = out.pixels + static_cast<size_t>(row) * static_cast<size_t>(out.pitch);
        for (int x = first; x <= last; ++x, u += du, v += dv) {
            const int tx = u >> 16, ty = v >> 16;
            const auto fx = static_cast<uint32_t>((u >> 8) & 0xFF), fy = static_cast<uint32_t>((v >> 8) & 0xFF);
            const int x0 = std::clamp(tx, 0, lastX), x1 = std::clamp(tx + 1, 0, lastX);
            const int y0 = std::clamp(ty, 0, lastY), y1 = std::clamp(ty + 1, 0, lastY);
            const uint32_t* above = texture.pixels + static_cast<size_t>(y0) * static_cast<size_t>(texture.pitch);
            const uint32_t* below = texture.pixels + static_cast<size_t>(y1) * static_cast<size_t>(texture.pitch);
            target[x] = mix(mix(above[x0], above[x1], fx), mix(below[x0], below[x1], fx), fy);
        }
    }
}

}  // namespace engine
