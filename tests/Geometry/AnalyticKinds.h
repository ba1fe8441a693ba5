// The analytic geometries seen uniformly by the tests: each kind's names, its keys, and its data as
// a list of doubles in key order (the values it writes, the values it reads).
#pragma once

#include "Services/ServicesTestSupport.h"
#include "support/ReportCapture.h"

#include "ZEBTQEntities/ZEBTQAxisSystem.h"
#include "ZEBTQEntities/ZEBTQCircle2D.h"
#include "ZEBTQEntities/ZEBTQLine.h"
#include "ZEBTQEntities/ZEBTQLine2D.h"
#include "ZEBTQEntities/ZEBTQPlane.h"
#include "ZEBTQEntities/ZEBTQPoint.h"
#include "ZEBTQEntities/ZEBTQPoint2D.h"
#include "ZEBTQEntities/ZEBTQSketch.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace zebtq_test {

using Values = std::vector<double>;

inline void append(Values& values, const ZEBMathCoordinates3D& c) {
    values.insert(values.end(), {c.GetX(), c.GetY(), c.GetZ()});
}

struct PointKind {
    using T = ZEBTQPoint;
    static constexpr const char* className = "ZEBTQPoint";
    static constexpr const char16_t* element = u"Point";
    static constexpr const char* uuid = "0F73E9C4-70E1-4c45-B6A5-9A528EF579D2";
    static std::vector<std::u16string> keys() { return {u"Ox", u"Oy", u"Oz"}; }
    static Values defaults() { return {0, 0, 0}; }
    // 0.1 + 0.2 and 1e-13 are changed by the writer's rounding.
    static Values sample() { return {1.5, 0.1 + 0.2, -1e-13}; }
    static void set(T& g, const Values& v) { g.SetPoint(ZEBMathPoint(v[0], v[1], v[2])); }
    static Values get(const T& g) {
        ZEBMathPoint p;
        g.GetPoint(p);
        Values v;
        append(v, p);
        return v;
    }
};

struct AxisSystemKind {
    using T = ZEBTQAxisSystem;
    static constexpr const char* className = "ZEBTQAxisSystem";
    static constexpr const char16_t* element = u"AxisSystem";
    static constexpr const char* uuid = "EDE08973-A4E0-4ee6-A30D-83C1253293B3";
    static std::vector<std::u16string> keys() {
        return {u"Ox", u"Oy", u"Oz", u"D1x", u"D1y", u"D1z", u"D2x", u"D2y", u"D2z", u"D3x", u"D3y", u"D3z"};
    }
    static Values defaults() { return {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}; }
    // A rotated frame, and a third direction that is neither unit nor orthogonal: stored as given.
    static Values sample() { return {1, -2.25, 3.0000000000004, 0, 1, 0, -1, 0, 0, 0, 3, 4}; }
    static void set(T& g, const Values& v) {
        g.SetAxisSystem(ZEBMathAxis(ZEBMathPoint(v[0], v[1], v[2]), ZEBMathVector(v[3], v[4], v[5]),
                                    ZEBMathVector(v[6], v[7], v[8]), ZEBMathVector(v[9], v[10], v[11])));
    }
    static Values get(const T& g) {
        ZEBMathAxis a;
        g.GetAxisSystem(a);
        Values v;
        append(v, a.GetOrigin());
        append(v, a.GetFirstDirection());
        append(v, a.GetSecondDirection());
        append(v, a.GetThirdDirection());
        return v;
    }
};

struct LineKind {
    using T = ZEBTQLine;
    static constexpr const char* className = "ZEBTQLine";
    static constexpr const char16_t* element = u"Line";
    static constexpr const char* uuid = "B684BDE5-65A2-4edd-8408-DE764ED65963";
    static std::vector<std::u16string> keys() { return {u"Ox", u"Oy", u"Oz", u"Dx", u"Dy", u"Dz"}; }
    static Values defaults() { return {0, 0, 0, 1, 0, 0}; }
    // A direction of length 5: the line keeps it as it is.
    static Values sample() { return {-4, 0.5, 7, 0, 3, -4}; }
    static void set(T& g, const Values& v) {
        g.SetLine(ZEBMathLine(ZEBMathPoint(v[0], v[1], v[2]), ZEBMathVector(v[3], v[4], v[5])));
    }
    static Values get(const T& g) {
        ZEBMathLine l;
        g.GetLine(l);
        Values v;
        append(v, l.GetOrigin());
        append(v, l.GetDirection());
        return v;
    }
};

struct PlaneKind {
    using T = ZEBTQPlane;
    static constexpr const char* className = "ZEBTQPlane";
    static constexpr const char16_t* element = u"Plane";
    static constexpr const char* uuid = "3E9E426D-0006-4927-B66F-ABA768A7698A";
    static std::vector<std::u16string> keys() { return {u"Ox", u"Oy", u"Oz", u"Nx", u"Ny", u"Nz"}; }
    static Values defaults() { return {0, 0, 0, 0, 0, 1}; }
    // An axis normal, for which the mathematics library's plane has exact in-plane directions.
    static Values sample() { return {0.25, -1, 2, 0, -1, 0}; }
    // The plane through the origin perpendicular to the normal, as the mathematics library builds it.
    static void set(T& g, const Values& v) {
        g.SetPlane(ZEBMathPlane(ZEBMathPoint(v[0], v[1], v[2]), ZEBMathVector(v[3], v[4], v[5])));
    }
    static Values get(const T& g) {
        ZEBMathPlane p;
        g.GetPlane(p);
        Values v;
        append(v, p.GetOrigin());
        append(v, p.GetNormal());
        return v;
    }
};

using AnalyticKinds = ::testing::Types<PointKind, AxisSystemKind, LineKind, PlaneKind>;

// The sketch and the planar geometries, which lie on it. ----------------------------------------

inline void append(Values& values, const ZEBMathCoordinates2D& c) {
    values.insert(values.end(), {c.GetX(), c.GetY()});
}

struct SketchKind {
    using T = ZEBTQSketch;
    static constexpr const char* className = "ZEBTQSketch";
    static constexpr const char16_t* element = u"Sketch";
    static constexpr const char* uuid = "EE00589C-16C5-4360-A459-C7CD92E5937D";
    static std::vector<std::u16string> keys() { return {u"Ox", u"Oy", u"Oz", u"Nx", u"Ny", u"Nz"}; }
    static Values defaults() { return {0, 0, 0, 0, 0, 1}; }
    // Written and read as a plane: an axis normal, for which the plane's directions are exact.
    static Values sample() { return {-3, 0.5, 1e-13, 1, 0, 0}; }
    static void set(T& g, const Values& v) {
        g.SetPlane(ZEBMathPlane(ZEBMathPoint(v[0], v[1], v[2]), ZEBMathVector(v[3], v[4], v[5])));
    }
    static Values get(const T& g) {
        ZEBMathPlane p;
        g.GetPlane(p);
        Values v;
        append(v, p.GetOrigin());
        append(v, p.GetNormal());
        return v;
    }
};

struct Point2DKind {
    using T = ZEBTQPoint2D;
    static constexpr const char* className = "ZEBTQPoint2D";
    static constexpr const char16_t* element = u"Point2D";
    static constexpr const char* uuid = "50988F37-ED74-4A53-B049-948CE0206C09";
    static std::vector<std::u16string> keys() { return {u"Ox", u"Oy"}; }
    static Values defaults() { return {0, 0}; }
    // -1e-13 is read back as 0 (the writer's rounding).
    static Values sample() { return {1.5, -1e-13}; }
    static void set(T& g, const Values& v) { g.SetPoint(ZEBMathPoint2D(v[0], v[1])); }
    static Values get(const T& g) {
        ZEBMathPoint2D p;
        g.GetPoint(p);
        Values v;
        append(v, p);
        return v;
    }
};

struct Line2DKind {
    using T = ZEBTQLine2D;
    static constexpr const char* className = "ZEBTQLine2D";
    static constexpr const char16_t* element = u"Line2D";
    static constexpr const char* uuid = "5FB1652B-CCE3-4A20-A659-D506EB33B803";
    static std::vector<std::u16string> keys() { return {u"Ox", u"Oy", u"Dx", u"Dy"}; }
    static Values defaults() { return {0, 0, 1, 0}; }
    // A direction of length 5: kept as it is.
    static Values sample() { return {-4, 0.1 + 0.2, 3, -4}; }
    static void set(T& g, const Values& v) {
        g.SetLine(ZEBMathLine2D(ZEBMathPoint2D(v[0], v[1]), ZEBMathVector2D(v[2], v[3])));
    }
    static Values get(const T& g) {
        ZEBMathLine2D l;
        g.GetLine(l);
        Values v;
        append(v, l.GetOrigin());
        append(v, l.GetDirection());
        return v;
    }
};

struct Circle2DKind {
    using T = ZEBTQCircle2D;
    static constexpr const char* className = "ZEBTQCircle2D";
    static constexpr const char16_t* element = u"Circle2D";
    static constexpr const char* uuid = "F5A9A1B4-855E-4655-AA4D-FBC37C925813";
    static std::vector<std::u16string> keys() { return {u"Cx", u"Cy", u"radius"}; }
    static Values defaults() { return {0, 0, 0}; }
    // A negative radius is stored, written and read unchanged.
    static Values sample() { return {2, -3.25, -1.5}; }
    // The copy constructor copies the centre and the radius.
    static Values copied() { return sample(); }
    static void set(T& g, const Values& v) {
        g.SetCenter(ZEBMathPoint2D(v[0], v[1]));
        g.SetRadius(v[2]);
    }
    static Values get(const T& g) {
        ZEBMathPoint2D c;
        double r = 0;
        g.GetCenter(c);
        g.GetRadius(r);
        Values v;
        append(v, c);
        v.push_back(r);
        return v;
    }
};

using PlanarAnalyticKinds = ::testing::Types<SketchKind, Point2DKind, Line2DKind, Circle2DKind>;

template <class A, class B> struct JoinedTypes;
template <class... A, class... B> struct JoinedTypes<::testing::Types<A...>, ::testing::Types<B...>> {
    using type = ::testing::Types<A..., B...>;
};
// Every kind that the typed tests of the family run over.
using EveryAnalyticKind = typename JoinedTypes<AnalyticKinds, PlanarAnalyticKinds>::type;

// A planar geometry's orphaning leaves the inherited (3D) carrying body.
template <class Kind> constexpr bool isPlanar = std::is_base_of_v<ZEBTQGeometry2D, typename Kind::T>;

// The data of a copy: the defaults, unless the kind's copy constructor copies its data.
template <class Kind> Values copiedValues() {
    if constexpr (requires { Kind::copied(); })
        return Kind::copied();
    else
        return Kind::defaults();
}

class AnalyticKindNames {
public:
    template <class Kind> static std::string GetName(int) { return Kind::className; }
};

// What the writer stores for each value.
inline Values rounded(const Values& values) {
    Values out;
    for (double v : values)
        out.push_back(ZEBTQSerializer::RoundToPrecision(v));
    return out;
}

// The number of reports made since `reports` started by the analytic geometries' element code
// (reports of the writer and reader nodes are left out).
inline int familyReports(const ReportCapture& reports) {
    int count = 0;
    for (const Report& report : reports.reports())
        count += report.message.find("ZEBTQAnalyticElements.cpp\nLine: ") != std::string::npos;
    return count;
}

} // namespace zebtq_test
