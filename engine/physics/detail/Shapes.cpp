/*
 * Turns a collider description and a scale into a Bullet primitive with its centre and volume, and
 * answers yes-or-no overlap queries of a sphere or an oriented box against such primitives. Each
 * query switches on the Bullet shape type and compares a squared distance with a squared radius,
 * working in the box's frame when one side is a box; box against box uses separating axes instead.
 * Shapes that just touch count as overlapping, and a shape type other than sphere, capsule or box
 * gives false. No state is kept between calls.
 */
#include "engine/physics/detail/Shapes.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {

namespace {

// Lower bound for radii and half extents, so that a zero size or a zero scale still gives a shape
// with some volume.
constexpr btScalar kMinSize = 1e-4f;
constexpr double kPi = 3.14159265358979323846;

/// Closest point to `p` on the segment a-b.
btVector3 ClosestOnSegment(const btVector3& p, const btVector3& a, const btVector3& b) {
    const btVector3 ab = b - a;
    const btScalar len2 = ab.length2();
    // Both ends coincide for a capsule no taller than its diameter; without this exit the division
    // below would be by zero.
    if (len2 <= btScalar(0)) return a;
    const btScalar t = std::clamp((p - a).dot(ab) / len2, btScalar(0), btScalar(1));
    return a + ab * t;
}

/// Squared distance from a point (in the box's frame) to a box of half extents `h`.
btScalar PointBoxDistance2(const btVector3& p, const btVector3& h) {
    btScalar d2 = 0;
    for (int i = 0; i < 3; ++i) {
        // Positive only where the point lies outside the box's slab on this axis. With p = (3, 0,
        // 0) and h = (1, 1, 1) only x counts, giving 2 * 2 = 4; a point inside gives 0.
        const btScalar e = std::fabs(p[i]) - h[i];
        if (e > 0) d2 += e * e;
    }
    return d2;
}

/// The end points of a capsule's inner segment, in world space.
void CapsuleSegment(const btCapsuleShape& c, const btTransform& xf, btVector3& a, btVector3& b) {
    btVector3 half(0, 0, 0);
    half[c.getUpAxis()] = c.getHalfHeight();
    a = xf * half;
    b = xf * (-half);
}

/// Separating-axis test between two oriented boxes.
bool BoxesOverlap(const btTransform& A, const btVector3& ha, const btTransform& B, const btVector3& hb) {
    const btMatrix3x3& ra = A.getBasis();
    const btMatrix3x3& rb = B.getBasis();
    btVector3 aAxis[3] = {ra.getColumn(0), ra.getColumn(1), ra.getColumn(2)};
    btVector3 bAxis[3] = {rb.getColumn(0), rb.getColumn(1), rb.getColumn(2)};
    const btVector3 d = B.getOrigin() - A.getOrigin();
    auto separated = [&](const btVector3& axis) {
        const btScalar len2 = axis.length2();
        if (len2 < btScalar(1e-10)) return false;  // parallel edges: covered by the face axes
        btScalar projA = 0, projB = 0;
        for (int i = 0; i < 3; ++i) {
            projA += ha[i] * std::fabs(aAxis[i].dot(axis));
            projB += hb[i] * std::fabs(bAxis[i].dot(axis));
        }
        // The axis need not be unit length: both sides of the comparison grow by the same factor.
        return std::fabs(d.dot(axis)) > projA + projB;
    };
    // One separating axis is enough to rule out overlap, so the six face axes are tried before the
    // nine edge cross products.
    for (int i = 0; i < 3; ++i)
        if (separated(aAxis[i]) || separated(bAxis[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separated(aAxis[i].cross(bAxis[j]))) return false;
    return true;
}

/// Distance from a segment to a box (in the box's frame): convex along the segment, so a
/// golden-section search finds its minimum.
btScalar SegmentBoxDistance2(const btVector3& a, const btVector3& b, const btVector3& h) {
    auto f = [&](btScalar t) { return PointBoxDistance2(a + (b - a) * t, h); };
    btScalar lo = 0, hi = 1;
    const btScalar g = btScalar(0.6180339887);
    // With this ratio one inner point can be reused in each pass, so only one new evaluation is
    // needed. From x1 = 0.382 and x2 = 0.618, dropping the upper part makes hi = 0.618, and the
    // new x2 is 0.618 * 0.618 = 0.382, the old x1.
    btScalar x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    btScalar f1 = f(x1), f2 = f(x2);
    for (int i = 0; i < 40 && hi - lo > btScalar(1e-6); ++i) {
        if (f1 <= f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = f(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = f(x2);
        }
    }
    // Taking the smallest sample, both segment ends included, lets an end that is nearest the box
    // give its own distance.
    return std::min({f(lo), f(hi), f1, f2, f(0), f(1)});
}

}  // namespace

BuiltShape BuildShape(const ColliderShape& s, Vector3 scale) {
    // Sizes use the absolute scale while the centre keeps the sign: at scale.x = -2 a centre x of
    // 1 moves to -2, but widths grow by 2.
    const btVector3 a(std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z));
    BuiltShape out;
    out.center = btVector3(s.center.x * scale.x, s.center.y * scale.y, s.center.z * scale.z);
    switch (s.kind) {
        case ColliderShape::Kind::Sphere: {
            // A sphere cannot be stretched, so the largest axis scale wins: radius 0.5 at scale
            // (1, 3, 2) becomes 1.5.
            const btScalar r = std::max(std::fabs(s.radius) * std::max({a.x(), a.y(), a.z()}), kMinSize);
            out.shape = std::make_unique<btSphereShape>(r);
            out.volume = 4.0 / 3.0 * kPi * r * r * r;
            break;
        }
        case ColliderShape::Kind::Capsule: {
            // The direction indexes the scale vector below, so it is forced into 0 to 2.
            const int dir = std::clamp(s.direction, 0, 2);
            btScalar radScale = 0;
            for (int i = 0; i < 3; ++i)
                if (i != dir) radScale = std::max(radScale, a[i]);
            const btScalar r = std::max(std::fabs(s.radius) * radScale, kMinSize);
            const btScalar h = std::fabs(s.height) * a[dir];
            // The described height runs from tip to tip, while Bullet takes only the length
            // between the cap centres. Height 2 with radius 0.5 gives 1; a height below the
            // diameter gives 0, which acts as a sphere.
            const btScalar cyl = std::max(h - 2 * r, btScalar(0));
            if (dir == 0) out.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
            else if (dir == 1) out.shape = std::make_unique<btCapsuleShape>(r, cyl);
            else out.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
            out.volume = kPi * r * r * cyl + 4.0 / 3.0 * kPi * r * r * r;
            break;
        }
        case ColliderShape::Kind::Box: {
            btVector3 h(std::fabs(s.size.x) * a.x() * 0.5f, std::fabs(s.size.y) * a.y() * 0.5f,
                        std::fabs(s.size.z) * a.z() * 0.5f);
            // Clamped before the margin and volume are derived, so neither can be zero.
            h.setMax(btVector3(kMinSize, kMinSize, kMinSize));
            auto box = std::make_unique<btBoxShape>(h);
            // The margin sits inside the box; keep it small against thin boxes.
            box->setMargin(std::min(btScalar(0.04), btScalar(0.2) * h[h.minAxis()]));
            out.shape = std::move(box);
            out.volume = 8.0 * h.x() * h.y() * h.z();
            break;
        }
    }
    return out;
}

bool SphereOverlapsShape(const btCollisionShape& shape, const btTransform& xf, const btVector3& c, btScalar r) {
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            const btScalar rr = static_cast<const btSphereShape&>(shape).getRadius() + r;
            return (xf.getOrigin() - c).length2() <= rr * rr;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& cap = static_cast<const btCapsuleShape&>(shape);
            btVector3 a, b;
            CapsuleSegment(cap, xf, a, b);
            const btScalar rr = cap.getRadius() + r;
            return (ClosestOnSegment(c, a, b) - c).length2() <= rr * rr;
        }
        case BOX_SHAPE_PROXYTYPE: {
            const auto& box = static_cast<const btBoxShape&>(shape);
            // invXform uses the transposed basis, so the pose must be a pure rotation and
            // translation. Distances are then the same in the box's frame.
            const btVector3 local = xf.invXform(c);
            // Bullet stores the half extents reduced by the margin; adding it back gives the full
            // size the box was built with.
            return PointBoxDistance2(local, box.getHalfExtentsWithMargin()) <= r * r;
        }
        default: return false;
    }
}

bool BoxOverlapsShape(const btCollisionShape& shape, const btTransform& xf, const btTransform& box,
                      const btVector3& h) {
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            const btScalar r = static_cast<const btSphereShape&>(shape).getRadius();
            return PointBoxDistance2(box.invXform(xf.getOrigin()), h) <= r * r;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& cap = static_cast<const btCapsuleShape&>(shape);
            btVector3 a, b;
            CapsuleSegment(cap, xf, a, b);
            const btScalar r = cap.getRadius();
            // Both segment ends move into the query box's frame, where the box is axis-aligned and
            // centred on the origin.
            return SegmentBoxDistance2(box.invXform(a), box.invXform(b), h) <= r * r;
        }
        case BOX_SHAPE_PROXYTYPE:
            return BoxesOverlap(box, h, xf, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin());
        default: return false;
    }
}

}  // namespace engine::physics_detail
