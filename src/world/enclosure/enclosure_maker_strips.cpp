// The strips of a wall: each a new line of points about 18 to 22 units further out than the one
// before, and the band between the two lines cut into coloured triangles.

#include <cmath>

#include "base/geometry/geometry_2d.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/random.h"
#include "world/enclosure/enclosure_maker.h"

using engine::Log;
using engine::Random;
using engine::Vector2;
using engine::Vector3;

namespace {

Vector3 LengthAxis(bool horizontal) {
    return horizontal ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
}
Vector3 OutwardAxis(bool horizontal) {
    return horizontal ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
}
float Length(const Vector3& p, bool horizontal) {
    return horizontal ? p.x : p.y;
}
float Depth(const Vector3& p, bool horizontal) {
    return horizontal ? p.y : p.x;
}
// The z of the 3D cross product of two planar differences.
float Cross(const Vector3& u, const Vector3& v) {
    return u.x * v.y - u.y * v.x;
}
float SqrDistance(const Vector3& a, const Vector3& b) {
    Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}
bool Crosses(Vector3& at, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
    return Geometry2D::LineLineIntersection(at, a, b, c, d, true);
}

}  // namespace

// State of one half of a strip while it is built. consumed marks the last of the side's own points
// that went into the ring, and stays unset when the list was empty. firstAttachment points into
// the ring, so it must survive pushes at either end.
struct EnclosureMaker::StripSide {
    int index = 0;  // 0: the start side, 1: the end side
    PointList* points = nullptr;
    std::optional<PointList::iterator> consumed;
    PointList::iterator firstAttachment;
};

// Walks one half of the new line from an end of the wall towards length 0, attaching points to its
// own end of the ring. The start side stops at its first step past 0 and leaves that point in
// meetingPoint; the end side walks back to it. On false the ring is already changed, but the
// side's list is not.
bool EnclosureMaker::BuildStripSide(StripSide& side, bool horizontal, float outward,
                                    const PointList& previousLine, PointList& ring, Vector3& meetingPoint) {
    const Vector3 L = LengthAxis(horizontal), A = OutwardAxis(horizontal);
    const Vector3 outwardVector = A * outward;
    const bool start = side.index == 0;
    auto attach = [&](const Vector3& point) {
        if (start)
            ring.push_back(point);
        else
            ring.push_front(point);
    };
    auto currentEnd = [&]() -> Vector3 { return start ? ring.back() : ring.front(); };
    // Outward may be negative, where deeper means smaller. With outward -1, an anchor at depth
    // -100 and a draw of 20, the target is -120, and a point at -110 is still inside.
    auto inside = [&](float depth, float target) { return outward > 0 ? depth < target : depth > target; };

    const Vector3 anchor = start ? Vector3(previousLine.back()) : Vector3(previousLine.front());
    const float target = Depth(anchor, horizontal) +
                         Random::Range(minOutwardPointSeparation, maxOutwardPointSeparation) * outward;

    PointList& list = *side.points;
    int count = 0;
    // Only the leading run counts, so the side's points must be ordered from the wall outwards.
    for (const Float3& point : list) {
        if (!inside(Depth(point, horizontal), target)) break;
        ++count;
    }
    if (count >= 1) {
        auto it = list.begin();
        for (int i = 0; i < count; ++i, ++it) {
            attach(*it);
            side.consumed = it;
        }
    } else if (!list.empty()) {
        // Even a point beyond the target is taken, so a list that isn't empty gets shorter with
        // each strip built.
        attach(list.front());
        side.consumed = list.begin();
    } else {
        attach(anchor + outwardVector * Random::Range(minOutwardPointSeparation, maxOutwardPointSeparation));
    }
    // Set after the side's points are attached, so it marks the last and outermost of them. If
    // three were copied, the new line begins at the third, and the other two are in the ring only.
    side.firstAttachment = start ? std::prev(ring.end()) : ring.begin();

    const float wallLength = horizontal ? shapeInfo.outerWidth : shapeInfo.outerHeight;
    // Rejected first steps count too, so the loop ends whatever the draws give. A wall 400 long
    // with a minimum step of 20 would get 400 / 20 * 5 = 100 attempts.
    const int budget = int(engine::RoundHalfToEven(wallLength / minLengthPointSeparation * 5.0f));
    int attempts = 0, retries = 0;
    bool firstStep = true;
    std::vector<Vector3> previous(previousLine.begin(), previousLine.end());
    std::vector<Vector3> sidePoints(list.begin(), list.end());

    for (;;) {
        if (++attempts > budget) {
            Log::Info("Exceeded maximum attempts in CreateStrip.");
            return false;
        }
        const Vector3 cur = currentEnd();
        const float step = Random::Range(minLengthPointSeparation, maxLengthPointSeparation);
        const Vector3 cand = start ? cur + L * step : cur - L * step;
        Vector3 next;
        bool lastStep = false;
        // The end side snaps to the meeting point when its step would pass it or land closer than
        // the minimum separation. With the point at 10 and a minimum of 15, a candidate at 22
        // snaps, while one at 30 does not.
        if (!start && (Length(cand, horizontal) < Length(meetingPoint, horizontal) ||
                       std::fabs(Length(cand, horizontal) - Length(meetingPoint, horizontal)) <
                           minLengthPointSeparation)) {
            next = meetingPoint;
            lastStep = true;
        } else if (firstStep && retries > 99) {
            next = cand;
        } else {
            Vector3 hit;
            // Depth is measured from the previous line at the candidate's length, so the new line
            // follows its shape. Where the previous line doesn't reach that length, the current
            // point's depth is the base instead.
            if (ProjectionIntersection(cand, previousLine, horizontal, hit))
                next =
                    hit + outwardVector * Random::Range(minOutwardPointSeparation, maxOutwardPointSeparation);
            else
                next = L * Length(cand, horizontal) + A * Depth(cur, horizontal) +
                       outwardVector * Random::Range(minOutwardPointSeparation, maxOutwardPointSeparation);
        }

        // A first step must not cut across the side's own points.
        if (firstStep && sidePoints.size() >= 2) {
            bool crossesSide = false;
            Vector3 at;
            for (size_t i = 0; i + 1 < sidePoints.size() && !crossesSide; ++i)
                crossesSide = Crosses(at, cur, next, sidePoints[i], sidePoints[i + 1]);
            if (crossesSide) {
                ++retries;
                continue;
            }
        }

        // A step that crosses the previous line goes along it from the crossing instead.
        if (previous.size() >= 2) {
            Vector3 at;
            const int n = int(previous.size());
            for (int k = 0; k + 1 < n; ++k) {
                // The start side travels towards the front of the previous line and the end side
                // towards its back, so j is the end of the segment that lies ahead.
                const int i = start ? n - 1 - k : k;
                const int j = start ? i - 1 : i + 1;
                if (Crosses(at, cur, next, previous[size_t(i)], previous[size_t(j)])) {
                    attach(at);
                    next = previous[size_t(j)];
                    break;
                }
            }
        }

        attach(next);
        firstStep = false;
        if (start) {
            meetingPoint = next;
            if (Length(next, horizontal) > 0) return true;
        } else if (lastStep) {
            return true;
        }
    }
}

// Returns the ring, and gives newLine only the points from one side's outermost point to the
// other's. On failure newLine and both side lists are as they were, because they are written only
// after both halves succeed.
std::optional<EnclosureMaker::PointList> EnclosureMaker::CreateStrip(PointList& newLine, bool horizontal,
                                                                     float outward,
                                                                     const PointList& previousLine,
                                                                     PointList& startPoints,
                                                                     PointList& endPoints) {
    PointList ring(previousLine.rbegin(), previousLine.rend());
    Vector3 meetingPoint(0.0f);
    StripSide sides[2];
    sides[0].index = 0;
    sides[0].points = &startPoints;
    sides[1].index = 1;
    sides[1].points = &endPoints;
    if (previousLine.empty()) return std::nullopt;
    // The start side must come first, as it sets the meeting point that the end side walks to.
    for (StripSide& side : sides)
        if (!BuildStripSide(side, horizontal, outward, previousLine, ring, meetingPoint)) return std::nullopt;

    for (StripSide& side : sides)
        if (side.consumed) side.points->erase(side.points->begin(), std::next(*side.consumed));

    newLine.clear();
    // Drops a point within about 0.32 units (the root of 0.1) of the one before, which removes the
    // second copy of the meeting point where the halves join. Pushing to the front puts the start
    // side last, the order BuildStripSide expects of previousLine.
    auto insert = [&](const Float3& point) {
        if (!newLine.empty() && SqrDistance(point, newLine.front()) <= 0.1f) return;
        newLine.push_front(point);
    };
    const Node startNode = sides[0].firstAttachment, endNode = sides[1].firstAttachment;
    // The halves meet across the two ends of the ring, so the walk runs to its back, wraps to its
    // front and goes on to the end side.
    for (Node it = startNode; it != endNode;) {
        insert(*it);
        if (++it == ring.end()) it = ring.begin();
    }
    if (endNode != startNode) insert(*endNode);
    return ring;
}

// Interpolates the line's depth at v's length. On a horizontal wall, between (0, 10) and (20, 18),
// length 5 gives 10 + 5 / 20 * 8 = 12. Where the line folds back, the first matching segment in
// list order wins. On false, intersection is left unchanged.
bool EnclosureMaker::ProjectionIntersection(const Vector3& v, const PointList& lines, bool horizontal,
                                            Vector3& intersection) {
    if (lines.size() < 2) return false;
    const float d = Length(v, horizontal);
    const float first = Length(lines.front(), horizontal), last = Length(lines.back(), horizontal);
    if (d < std::min(first, last) || d > std::max(first, last)) return false;
    for (auto p = lines.begin(), q = std::next(p); q != lines.end(); ++p, ++q) {
        const float lp = Length(*p, horizontal), lq = Length(*q, horizontal);
        if (d < std::min(lp, lq) || d > std::max(lp, lq)) continue;
        const float dp = Depth(*p, horizontal), dq = Depth(*q, horizontal);
        // Both ends of a segment that runs straight outwards have the same length, so the middle
        // depth is used to avoid a division by zero.
        const float depth = lp == lq ? (dp + dq) / 2.0f : dp + (d - lp) / (lq - lp) * (dq - dp);
        intersection = LengthAxis(horizontal) * d + OutwardAxis(horizontal) * depth;
        return true;
    }
    return false;
}

// Moves a cursor along each line, and each accepted triangle advances one of them by one point;
// lines of 4 and 6 points give 3 + 5 = 8 triangles. An empty line gives an empty result, while
// nullopt means the attempts ran out.
std::optional<std::vector<EnclosureTriangle>> EnclosureMaker::TriangulateStrip(const PointList& innerLine,
                                                                               const PointList& outerLine,
                                                                               bool horizontal, float outward,
                                                                               bool, bool) {
    // Both cursors must run the same way along the wall, hence copies in rising length. The vertex
    // test compares addresses, so it needs iterators into these copies, not into the arguments.
    auto ordered = [&](const PointList& line) {
        PointList copy = line;
        if (!copy.empty() && Length(copy.front(), horizontal) > Length(copy.back(), horizontal))
            copy.reverse();
        return copy;
    };
    const PointList inner = ordered(innerLine), outer = ordered(outerLine);
    ++triangulationsMade;
    std::vector<EnclosureTriangle> triangles;
    if (inner.empty() || outer.empty()) return triangles;

    // Picks the winding sign for the wall. Horizontal with outward 1, inner (0, 0) and outer (0,
    // 20), (20, 20) give 0 * 20 - 20 * 20 = -400, so an outer step there needs a cross product of
    // 0 or less.
    const bool topOrLeft = horizontal ? outward > 0 : outward < 0;
    const auto innerLast = std::prev(inner.end()), outerLast = std::prev(outer.end());
    auto I = inner.begin(), O = outer.begin();
    const long budget = 2L * long(outer.size()) * long(inner.size());
    long attempts = 0;
    enum class Kind { None, Outer, Inner };
    Kind forced = Kind::None;
    bool rejectedBefore = false;

    auto close = [](const Vector3& a, const Vector3& b, const Vector3& c) {
        return SqrDistance(a, b) < 0.01f || SqrDistance(b, c) < 0.01f || SqrDistance(a, c) < 0.01f;
    };
    auto containsAny = [&](PointList::const_iterator a, PointList::const_iterator b,
                           PointList::const_iterator c) {
        return TriangleContainsAnyVertex(outer, a, b, c, outer.begin()) ||
               TriangleContainsAnyVertex(inner, a, b, c, inner.begin());
    };

    for (;;) {
        if (O == outerLast && I == innerLast) return triangles;
        if (++attempts > budget) {
            Log::Info("Triangulation attempts exceeded in TriangulateStrip.");
            return std::nullopt;
        }
        Kind kind = forced;
        if (kind == Kind::None) {
            // A finished line leaves only the other to advance. Otherwise the cursor that lags is
            // favoured nine to one, which keeps the two level, and the random rest lets a
            // restarted band take another path.
            if (O == outerLast)
                kind = Kind::Inner;
            else if (I == innerLast)
                kind = Kind::Outer;
            else
                kind = Random::value() < (Length(*O, horizontal) < Length(*I, horizontal) ? 0.9f : 0.1f)
                           ? Kind::Outer
                           : Kind::Inner;
        }

        bool accepted;
        if (kind == Kind::Outer) {
            const auto O2 = std::next(O);
            const Vector3 i = *I, o = *O, o2 = *O2;
            if (I == innerLast || close(i, o, o2)) {
                accepted = true;
            } else {
                const float k = Cross(o - i, o2 - i);
                const bool windingOk = topOrLeft ? k <= 0 : k > 0;
                accepted = windingOk && !containsAny(I, O, O2);
            }
            if (accepted) {
                triangles.emplace_back(*I, *O, *O2, GetRandomColorUV());
                O = O2;
            }
        } else {
            const auto I2 = std::next(I);
            const Vector3 o = *O, i = *I, i2 = *I2;
            if (O == outerLast || close(o, i, i2)) {
                accepted = true;
            } else {
                const float k = Cross(i - o, i2 - o);
                const bool windingOk = topOrLeft ? k > 0 : k <= 0;
                accepted = windingOk && !containsAny(O, I, I2);
            }
            if (accepted) {
                // The result is not used, but the call still draws random numbers and sets
                // previousColor, so removing it would change the colours that follow.
                GetRandomColorUV();
                Vector2 uv;
                uv.x = float(Random::Range(0, 2)) * 0.5f + 0.25f;
                const bool furtherOut = outward > 0 ? Depth(i2, horizontal) > Depth(i, horizontal)
                                                    : Depth(i2, horizontal) < Depth(i, horizontal);
                // On a horizontal wall an edge that goes further out gets 0.25 and one that
                // doesn't 0.75; a vertical wall swaps them. Equal depths count as not further out.
                uv.y = furtherOut == horizontal ? 0.25f : 0.75f;
                triangles.emplace_back(*O, *I, *I2, uv);
                I = I2;
            }
        }

        if (accepted) {
            forced = Kind::None;
            rejectedBefore = false;
        } else if (!rejectedBefore) {
            // Tries the other kind from the same cursors. That step cannot run past its line's
            // end: an outer step is rejected only while the inner line has points left, and the
            // reverse.
            forced = kind == Kind::Outer ? Kind::Inner : Kind::Outer;
            rejectedBefore = true;
        } else {
            // A dead end: the band starts again from its first points.
            triangles.clear();
            // The attempts are not reset, so the budget also bounds the restarts.
            I = inner.begin();
            O = outer.begin();
            forced = Kind::None;
            rejectedBefore = false;
        }
    }
}

// Maps four colours to the cells of a two by two grid: 2 gives (0.5, 1.5) and 3 gives (1.5, 1.5).
// A repeat of the previous colour moves on to the next, 3 wrapping to 0, with the set probability.
Vector2 EnclosureMaker::GetRandomColorUV() {
    int c = Random::Range(0, 4);
    if (c == previousColor && Random::value() <= probabilityForceDifferentColor) c = (c + 1) % 4;
    previousColor = c;
    return {float(c % 2) + 0.5f, float(c / 2) + 0.5f};
}

bool EnclosureMaker::PointIsOnRightSide(const Vector3& point, const Vector3& A, const Vector3& B) {
    return Cross(point - A, B - A) > 0;
}

// True only when the corners run clockwise (x right, y up) and the point lies strictly inside;
// points on an edge are outside, and a triangle without area contains nothing.
bool EnclosureMaker::PointContainedInTriangle(const Vector3& point, const Vector3& A, const Vector3& B,
                                              const Vector3& C) {
    return Cross(B - A, point - A) < 0 && Cross(C - B, point - B) < 0 && Cross(A - C, point - C) < 0;
}

bool EnclosureMaker::TriangleContainsAnyVertex(const PointList& list, PointList::const_iterator A,
                                               PointList::const_iterator B, PointList::const_iterator C,
                                               PointList::const_iterator firstCheck) {
    // Works on copied coordinates, so the swap into clockwise order that PointContainedInTriangle
    // needs leaves the iterators alone for the address test.
    Vector3 a = *A, b = *B, c = *C;
    if (Cross(b - a, c - a) > 0) std::swap(b, c);
    for (auto it = firstCheck; it != list.end(); ++it) {
        // Nodes are told apart by address: A, B and C may lie in another list.
        if (&*it == &*A || &*it == &*B || &*it == &*C) continue;
        if (PointContainedInTriangle(*it, a, b, c)) return true;
    }
    return false;
}
