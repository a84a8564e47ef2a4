#include "world/amoeba/body/backbone_mesh_distorter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "base/geometry/triangulator_3d.h"
#include "engine/core/log.h"

namespace {

constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();

engine::Vector3 Flat(engine::Vector3 v) {
    v.z = 0;
    return v;
}

engine::Vector3 Normalized(const engine::Vector3& v) {
    const float length = glm::length(v);
    return length > 0.00001f ? v / length : engine::Vector3(0.0f);
}

// Four floats worked on at once (SSE2 on x86-64, NEON on ARM). Each lane is rounded as a float of
// its own, so the bend comes out as it would one float at a time.
typedef float Lanes __attribute__((vector_size(16)));

Lanes LanesOf(const engine::Vector4& v) {
    Lanes lanes;
    std::memcpy(&lanes, &v, sizeof lanes);
    return lanes;
}

// The curve's point for the weights of its four points, in the plane: the sum taken in the order
// ShapeGenerator::GetBezierPoint takes it, so the point is the one it gives.
engine::Vector3 Weighed(const std::array<float, 4>& w, const engine::Vector3& p0, const engine::Vector3& p1,
                        const engine::Vector3& p2, const engine::Vector3& p3) {
    return engine::Vector3(w[0] * p0.x + w[1] * p1.x + w[2] * p2.x + w[3] * p3.x,
                           w[0] * p0.y + w[1] * p1.y + w[2] * p2.y + w[3] * p3.y, 0.0f);
}

}  // namespace

void BackboneMeshDistorter::WorkOutSpans(const BackboneInfo* elements, int n, std::vector<Span>& spans,
                                         std::vector<float>& brackets) {
    spans.resize(size_t(n));
    brackets.resize(size_t(n) + 2);
    bool sorted = true;
    for (int i = 1; i < n; ++i) {
        const BackboneInfo& from = elements[i - 1];
        const BackboneInfo& to = elements[i];
        const float span = to.x - from.x;
        Span& s = spans[size_t(i)];
        s.origin = engine::Vector4(from.origin, 0.0f);
        s.originStep = engine::Vector4(to.origin - from.origin, 0.0f);
        s.normal = engine::Vector4(from.normal, 0.0f);
        s.nextNormal = engine::Vector4(to.normal, 0.0f);
        s.x = from.x;
        s.inverseSpan = span != 0 ? 1.0f / span : 0.0f;
        sorted = sorted && from.x <= to.x;
    }
    sorted = sorted && !std::isnan(elements[0].x);
    if (!sorted) {
        std::fill(brackets.begin(), brackets.end(), std::numeric_limits<float>::quiet_NaN());
        return;
    }
    brackets.front() = -std::numeric_limits<float>::infinity();
    for (int i = 0; i < n; ++i) brackets[size_t(i) + 1] = elements[i].x;
    brackets.back() = std::numeric_limits<float>::infinity();
}

void BackboneMeshDistorter::setUndistortedMesh(std::vector<engine::Vector3>* vertices) {
    _undistortedMesh = vertices;
    fractionsValid = false;
    _distortedMesh.assign(vertices ? vertices->size() : 0, engine::Vector3(0.0f));
}

void BackboneMeshDistorter::SourceChanged(size_t first, size_t count) {
    requiresRedistortion = true;
    if (count == 0) return;
    if (changedFrom >= changedTo) {
        changedFrom = first;
        changedTo = first + count;
        return;
    }
    changedFrom = std::min(changedFrom, first);
    changedTo = std::max(changedTo, first + count);
}

const std::vector<engine::Vector3>& BackboneMeshDistorter::distortedMesh() {
    if (!requiresRedistortion) return _distortedMesh;
    if (keepWithin > 0 && ShiftSinceLastBend() <= keepWithin) {
        requiresRedistortion = false;
        ++bendsKept;
        return _distortedMesh;
    }
    return CreateDistortedMesh();
}

void BackboneMeshDistorter::RememberBend() {
    bentFromValid = false;
    if (!backboneInfo || backboneInfo->empty() || !fractionsValid) return;
    bentFrom = *backboneInfo;
    bentLeft = leftEdge;
    bentRight = rightEdge;
    bentMiddle = middleY;
    const float width = rightEdge - leftEdge;
    SharedBackbone* const own = Shared();
    bentOn = own ? shared : nullptr;
    bentBuild = own ? own->build : 0;
    if (!own || own->slopesAt != own->build || own->slopesWidth != width) {
        float pointSlope = 0, normalSlope = 0;
        bool bounded = true;
        for (size_t i = 1; i < bentFrom.size(); ++i) {
            const BackboneInfo& a = bentFrom[i - 1];
            const BackboneInfo& b = bentFrom[i];
            const float span = b.x - a.x;
            // A repeated element makes the bend jump there: nothing bounds its shift.
            if (!(span > 0)) {
                bounded = false;
                break;
            }
            const engine::Vector2 point((b.origin.x - a.origin.x) * width, b.origin.y - a.origin.y);
            const engine::Vector2 normal(b.normal.x - a.normal.x, b.normal.y - a.normal.y);
            pointSlope = std::max(pointSlope, glm::length(point) / span);
            normalSlope = std::max(normalSlope, glm::length(normal) / span);
        }
        if (!own) {
            if (!bounded) return;
            bentPointSlope = pointSlope;
            bentNormalSlope = normalSlope;
            bentFromValid = true;
            return;
        }
        own->slopesAt = own->build;
        own->slopesWidth = width;
        own->slopesBounded = bounded;
        own->pointSlope = pointSlope;
        own->normalSlope = normalSlope;
    }
    if (!own->slopesBounded) return;
    bentPointSlope = own->pointSlope;
    bentNormalSlope = own->normalSlope;
    bentFromValid = true;
}

// A bent vertex is the backbone's point at the vertex's fraction (x scaled by the width) plus the
// backbone's normal there times the vertex's distance from the middle line, both interpolated
// between elements. Against the last bend, each element's point moved by at most dPoint and its
// normal by at most dNormal, and each element's fraction by at most dFraction; evaluating the old
// backbone at fractions shifted by dFraction moves its point by at most the old point slope times
// dFraction, and its normal likewise.
float BackboneMeshDistorter::ShiftSinceLastBend() const {
    constexpr float never = std::numeric_limits<float>::infinity();
    if (!bentFromValid || !fractionsValid || changedFrom < changedTo || !backboneInfo || !_undistortedMesh ||
        backboneInfo->size() != bentFrom.size() || _undistortedMesh->size() != _distortedMesh.size() ||
        leftEdge != bentLeft || rightEdge != bentRight || middleY != bentMiddle)
        return never;
    const float width = rightEdge - leftEdge;
    // The distorters on one backbone last bent on the same build share how far it moved since.
    SharedBackbone* const own = Shared();
    const bool sharedBend = own && bentOn.get() == own;
    if (!sharedBend || own->shiftAt != own->build || own->shiftFrom != bentBuild ||
        own->shiftWidth != width) {
        const BackboneInfo* const now = backboneInfo->data();
        float point2 = 0, normal2 = 0, fraction = 0;
        bool rising = true;
        for (size_t i = 0; i < bentFrom.size(); ++i) {
            const BackboneInfo& a = bentFrom[i];
            const BackboneInfo& b = now[i];
            if (i > 0 && !(b.x > now[i - 1].x)) {
                rising = false;
                break;
            }
            const float px = (b.origin.x - a.origin.x) * width, py = b.origin.y - a.origin.y;
            const float nx = b.normal.x - a.normal.x, ny = b.normal.y - a.normal.y;
            point2 = std::max(point2, px * px + py * py);
            normal2 = std::max(normal2, nx * nx + ny * ny);
            fraction = std::max(fraction, std::fabs(b.x - a.x));
        }
        if (!sharedBend) {
            if (!rising) return never;
            return std::sqrt(point2) + bentPointSlope * fraction +
                   sourceReach * (std::sqrt(normal2) + bentNormalSlope * fraction);
        }
        own->shiftAt = own->build;
        own->shiftFrom = bentBuild;
        own->shiftWidth = width;
        own->shiftNever = !rising;
        own->shiftPoint2 = point2;
        own->shiftNormal2 = normal2;
        own->shiftFraction = fraction;
    }
    if (own->shiftNever) return never;
    const float point2 = own->shiftPoint2, normal2 = own->shiftNormal2, fraction = own->shiftFraction;
    return std::sqrt(point2) + bentPointSlope * fraction +
           sourceReach * (std::sqrt(normal2) + bentNormalSlope * fraction);
}

void BackboneMeshDistorter::SetEdges(float left, float right, float middle) {
    leftEdge = left;
    rightEdge = right;
    middleY = middle;
}

void BackboneMeshDistorter::CalculateEdgesFromMesh() {
    if (!_undistortedMesh || _undistortedMesh->empty()) {
        leftEdge = rightEdge = 0;
        return;
    }
    float minX = std::numeric_limits<float>::infinity(), maxX = -minX;
    float minY = minX, maxY = -minX;
    for (const engine::Vector3& v : *_undistortedMesh) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    leftEdge = minX;
    rightEdge = maxX;
    middleY = (minY + maxY) / 2;
}

void BackboneMeshDistorter::CopyBackbone(const BackboneMeshDistorter& other) {
    backboneInfo = other.backboneInfo;
    shared = other.shared;
    numBackboneElements = other.numBackboneElements;
    leftEdge = other.leftEdge;
    rightEdge = other.rightEdge;
    middleY = other.middleY;
    requiresRedistortion = true;
}

const std::vector<std::array<float, 4>>& BackboneMeshDistorter::CurveWeights(int n) {
    if (curveWeights.size() == size_t(n) + 2) return curveWeights;
    curveWeights.resize(size_t(n) + 2);
    const float step = 1.0f / float(n - 1);
    for (int j = 0; j < n + 2; ++j) {
        // Each weight as ShapeGenerator::GetBezierPoint works it out.
        const float t = j == 0 ? -step : j == 1 ? 0.0f : float(j - 1) * step;
        const float s = 1 - t;
        curveWeights[size_t(j)] = {s * s * s, 3 * t * s * s, 3 * t * t * s, t * t * t};
    }
    return curveWeights;
}

void BackboneMeshDistorter::CreateBackbone(engine::Vector3 firstPoint, engine::Vector3 handle1,
                                           engine::Vector3 handle2, engine::Vector3 lastPoint,
                                           bool centerAroundMidPoint) {
    const int n = std::max(numBackboneElements, 2);
    // The element array is refilled in place once made; copies that share it follow at once.
    if (!backboneInfo || int(backboneInfo->size()) != n) {
        shared = std::make_shared<SharedBackbone>();
        shared->elements.resize(size_t(n));
        backboneInfo = std::shared_ptr<std::vector<BackboneInfo>>(shared, &shared->elements);
    }
    if (SharedBackbone* own = Shared()) ++own->build;
    std::vector<BackboneInfo>& elements = *backboneInfo;
    const std::vector<std::array<float, 4>>& weights = CurveWeights(n);
    engine::Vector3 previous = Weighed(weights[0], firstPoint, handle1, handle2, lastPoint);
    engine::Vector3 current = Weighed(weights[1], firstPoint, handle1, handle2, lastPoint);
    float total = 0;
    for (int i = 0; i < n; ++i) {
        const engine::Vector3 next = Weighed(weights[size_t(i) + 2], firstPoint, handle1, handle2, lastPoint);
        const engine::Vector3 direction = next - previous;
        const engine::Vector3 normal = Normalized(glm::cross(direction, engine::Vector3(0, 0, -1)));
        const float segment = i == 0 ? 0.0f : glm::length(current - previous);
        total += segment;
        BackboneInfo& e = elements[size_t(i)];
        e.normal = normal;
        e.origin = current;
        e.x = segment;
        previous = current;
        current = next;
    }
    float running = 0;
    for (BackboneInfo& e : elements) {
        running += e.x;
        e.x = total > 0 ? running / total : 0;
    }
    if (centerAroundMidPoint) {
        const BackboneInfo* low = nullptr;
        const BackboneInfo* high = nullptr;
        for (const BackboneInfo& e : elements)
            if (e.x <= 0.5f) low = &e;
        for (const BackboneInfo& e : elements)
            if (e.x >= 0.5f) {
                high = &e;
                break;
            }
        engine::Vector3 mid(0.0f);
        if (low && high && high->x > low->x)
            mid = low->origin + (high->origin - low->origin) * ((0.5f - low->x) / (high->x - low->x));
        else if (low)
            mid = low->origin;
        else if (high)
            mid = high->origin;
        for (BackboneInfo& e : elements) {
            e.origin -= mid;
            e.origin.x += 0.5f;
        }
    }
    requiresRedistortion = true;
}

bool BackboneMeshDistorter::CreateBackboneWithAnchorPoints(engine::Vector3 anchorStart,
                                                           engine::Vector3 anchorCentral,
                                                           engine::Vector3 anchorEnd, float curveInwardFactor,
                                                           float minimumAngle, bool centerAroundMidPoint) {
    engine::Vector3 u = Flat(anchorStart - anchorCentral);
    engine::Vector3 v = Flat(anchorEnd - anchorCentral);
    if (glm::dot(u, u) <= kEpsilon || glm::dot(v, v) <= kEpsilon) return false;
    u = glm::normalize(u);
    v = glm::normalize(v);
    const float keep = anchorTolerance * anchorTolerance;
    if (anchorTolerance > 0 && builtFromAnchors && backboneInfo &&
        glm::dot(u - builtStartDirection, u - builtStartDirection) <= keep &&
        glm::dot(v - builtEndDirection, v - builtEndDirection) <= keep)
        return false;
    builtFromAnchors = true;
    builtStartDirection = u;
    builtEndDirection = v;
    // The dot product of two unit vectors can land a rounding step outside [-1, 1].
    const float angle = glm::degrees(std::acos(std::clamp(glm::dot(u, v), -1.0f, 1.0f)));
    if (angle < minimumAngle) {
        engine::Vector3 b = (u + v) / 2.0f;
        if (glm::dot(b, b) < kEpsilon) b = glm::cross(u, engine::Vector3(0, 0, -1));
        b = glm::normalize(b);
        engine::Vector3 axis = glm::cross(v, u);
        axis = glm::dot(axis, axis) < kEpsilon ? engine::Vector3(0, 0, -1) : glm::normalize(axis);
        u = engine::QuaternionAngleAxis(minimumAngle / 2, axis) * b;
        v = engine::QuaternionAngleAxis(-minimumAngle / 2, axis) * b;
    }
    const engine::Vector3 chord = u - v;
    engine::Vector3 perp = glm::cross(chord, engine::Vector3(0, 0, -1));
    u *= 0.5f;
    v *= 0.5f;
    if (glm::dot(perp, u) > 0) perp = -perp;
    perp = Normalized(perp);
    const engine::Vector3 inward = perp * (0.5f * glm::dot(-perp, u));
    if (previousDirection.x == 0 && previousDirection.y == 0) previousDirection = u - v;
    engine::Vector3 d = u - v;
    if (glm::dot(d, previousDirection) < 0) {
        std::swap(u, v);
        d = -d;
    }
    if (d.x != 0 || d.y != 0) previousDirection = d;
    const engine::Vector3 handle1 = u + inward - u * curveInwardFactor;
    const engine::Vector3 handle2 = v + inward - v * curveInwardFactor;
    CreateBackbone(u, handle1, handle2, v, centerAroundMidPoint);
    return true;
}

const std::vector<engine::Vector3>& BackboneMeshDistorter::CreateDistortedMesh() {
    requiresRedistortion = false;
    ++bendsMade;
    Bend();
    if (keepWithin > 0)
        RememberBend();
    else
        bentFromValid = false;
    return _distortedMesh;
}

void BackboneMeshDistorter::PlaceVertices(const std::vector<engine::Vector3>& source) {
    const engine::Vector3* const from = source.data();
    const size_t count = source.size();
    const float left = leftEdge, middle = middleY;
    const float width = rightEdge - left;
    const bool all = !fractionsValid || fractionsLeft != left || fractionsRight != rightEdge ||
                     fractionsMiddle != middle || places.size() != count;
    if (all) places.resize(count);
    const size_t first = all ? 0 : changedFrom, last = all ? count : std::min(changedTo, count);
    // Coinciding edges give every vertex the start of the backbone. The element a vertex was last
    // found at stays as where to look first.
    for (size_t index = first; index < last; ++index) {
        places[index].fraction = width != 0 ? (from[index].x - left) / width : 0.0f;
        places[index].y = from[index].y - middle;
    }
    if (all || first < last) {
        float reach = 0;
        for (const VertexPlace& place : places) reach = std::max(reach, std::fabs(place.y));
        sourceReach = reach;
    }
    fractionsValid = true;
    fractionsLeft = left;
    fractionsRight = rightEdge;
    fractionsMiddle = middle;
    changedFrom = changedTo = 0;
}

void BackboneMeshDistorter::Bend() {
    if (!_undistortedMesh) return;
    const std::vector<engine::Vector3>& source = *_undistortedMesh;
    if (_distortedMesh.size() != source.size()) _distortedMesh.assign(source.size(), engine::Vector3(0.0f));
    const int n = backboneInfo ? int(backboneInfo->size()) : 0;
    if (n == 0) {
        for (size_t index = 0; index < source.size(); ++index) {
            engine::Log::Error("ERROR! Item is out of x range: " + std::to_string(source[index].x));
            _distortedMesh[index] = engine::Vector3(leftEdge, middleY, 0);
        }
        return;
    }
    // The source and its edges rarely change: each vertex's fraction along the backbone is kept.
    PlaceVertices(source);
    // Every organelle bends several hundred vertices a frame: the loop reads the spans and writes
    // the result through plain pointers, so that nothing is read again after each write.
    const BackboneInfo* const elements = backboneInfo->data();
    const Span* span = nullptr;
    const float* bracket = nullptr;
    if (SharedBackbone* own = Shared()) {
        if (own->spansBuild != own->build || own->spans.size() != size_t(n)) {
            WorkOutSpans(elements, n, own->spans, own->brackets);
            own->spansBuild = own->build;
        }
        span = own->spans.data();
        bracket = own->brackets.data();
    } else {
        WorkOutSpans(elements, n, spans, brackets);
        span = spans.data();
        bracket = brackets.data();
    }
    VertexPlace* const place = places.data();
    engine::Vector3* const to = _distortedMesh.data();
    const size_t count = source.size();
    // A bent vertex is (width * x + left, y + middle, z) of its point on the backbone plus its
    // offset along the normal; adding -0 leaves z as it is, even a -0.
    const Lanes scale = {rightEdge - leftEdge, 1.0f, 1.0f, 1.0f};
    const Lanes shift = {leftEdge, middleY, -0.0f, -0.0f};
    int k = 0;
    for (size_t index = 0; index < count; ++index) {
        const float f = place[index].fraction;
        const float y = place[index].y;
        // The search finds the element at or after the vertex's fraction, starting from the
        // previous vertex's element (the outlines run along x). A vertex strictly between the
        // element the last bend found for it and the one before that one ends every such search
        // there (the fractions never fall), so that element is taken as it is.
        const int last = place[index].bracket;
        if (unsigned(last) <= unsigned(n) && bracket[last] < f && f < bracket[last + 1]) {
            k = last;
        } else {
            k = std::max(k - 1, 0);
            while (k > 0 && elements[k].x > f) --k;
            while (k < n && elements[k].x < f) ++k;
            place[index].bracket = k;
        }
        Lanes origin, offset;
        if (k > 0 && k < n) {
            const Span& between = span[k];
            const float s = (f - between.x) * between.inverseSpan;
            const Lanes normal = LanesOf(between.normal);
            origin = LanesOf(between.origin) + LanesOf(between.originStep) * s;
            offset = normal * y + (LanesOf(between.nextNormal) * y - normal * y) * s;
        } else {
            // Before the first element or past the last: the end element alone.
            const BackboneInfo& only = k == 0 ? elements[0] : elements[n - 1];
            origin = Lanes{only.origin.x, only.origin.y, only.origin.z, 0.0f};
            offset = Lanes{only.normal.x, only.normal.y, only.normal.z, 0.0f} * y;
        }
        const Lanes bent = origin * scale + shift + offset;
        to[index] = engine::Vector3(bent[0], bent[1], bent[2]);
    }
}

void BackboneMeshDistorter::AssignBackboneMesh(engine::Mesh& mesh) {
    if (!backboneInfo || backboneInfo->empty()) return;
    const std::vector<BackboneInfo>& elements = *backboneInfo;
    const size_t n = elements.size();
    viewPoints.clear();
    for (size_t i = 0; i < n; ++i) {
        const engine::Vector3 from = i == 0 ? elements[0].origin : elements[i - 1].origin;
        const engine::Vector3 to = i == 0 && n > 1 ? elements[1].origin : elements[i].origin;
        viewPoints.push_back(elements[i].origin);
        viewPoints.push_back(elements[i].origin + elements[i].normal);
        viewPoints.push_back(elements[i].origin + 0.01f * Normalized(to - from));
    }
    viewPoints.push_back(elements.front().origin +
                         0.01f * Normalized(elements.back().origin - elements.front().origin));
    viewNormals.assign(viewPoints.size(), engine::Vector3(0, 0, -1));
    viewUVs.assign(viewPoints.size(), engine::Vector2(0.0f));
    Triangulator3D triangulator(viewPoints);
    const std::vector<int> triangles = triangulator.Triangulate();
    mesh.Clear();
    mesh.SetVertices(viewPoints);
    mesh.SetNormals(viewNormals);
    mesh.SetUVs(viewUVs);
    mesh.SetTriangles(triangles);
}
