// The analytic geometries seen uniformly by the tests: each kind's names, its keys, and its data as
// a list of doubles in key order (the values it writes, the values it reads).
//
// The samples' directions are of unit length as written, so that a written sample reads back as the
// writer rounds it. A kind may also say what a copy of its sample holds (`copied`, by default the
// defaults), and where its normalised direction groups start in its values (`directions`).
#pragma once

#include "Services/ServicesTestSupport.h"
#include "support/ReportCapture.h"

#include "ZEBTQEntities/ZEBTQAxisSystem.h"
#include "ZEBTQEntities/ZEBTQCircle.h"
#include "ZEBTQEntities/ZEBTQCircle2D.h"
#include "ZEBTQEntities/ZEBTQCirline.h"
#include "ZEBTQEntities/ZEBTQCone.h"
#include "ZEBTQEntities/ZEBTQCylicone.h"
#include "ZEBTQEntities/ZEBTQCylinder.h"
#include "ZEBTQEntities/ZEBTQEllipse.h"
#include "ZEBTQEntities/ZEBTQHyperbola.h"
#include "ZEBTQEntities/ZEBTQLine.h"
#include "ZEBTQEntities/ZEBTQLine2D.h"
#include "ZEBTQEntities/ZEBTQParabola.h"
#include "ZEBTQEntities/ZEBTQPlane.h"
#include "ZEBTQEntities/ZEBTQPoint.h"
#include "ZEBTQEntities/ZEBTQPoint2D.h"
#include "ZEBTQEntities/ZEBTQSketch.h"
#include "ZEBTQEntities/ZEBTQSphere.h"
#include "ZEBTQEntities/ZEBTQTorus.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace zebtq_test {

using Values = std::vector<double>;

inline void append(Values& values, const ZEBMathCoordinates3D& c) {
    values.insert(values.end(), {c.GetX(), c.GetY(), c.GetZ()});
}

// What the writer stores for each value.
inline Values rounded(const Values& values) {
    Values out;
    for (double v : values)
        out.push_back(ZEBTQSerializer::RoundToPrecision(v));
    return out;
}

// Three values from index `at` on.
inline ZEBMathPoint pointAt(const Values& v, std::size_t at) {
    return ZEBMathPoint(v[at], v[at + 1], v[at + 2]);
}
inline ZEBMathDirection directionAt(const Values& v, std::size_t at) {
    return ZEBMathDirection(v[at], v[at + 1], v[at + 2]);
}
// `values` with the three values from index `at` on replaced by `group`.
inline Values replaced(Values values, std::size_t at, const Values& group) {
    std::copy(group.begin(), group.end(), values.begin() + static_cast<std::ptrdiff_t>(at));
    return values;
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

// The circle's values are its centre, the normal u x v of its two directions, and its radius. The
// sample's normal is an axis, for which the mathematics library's plane gives exact directions.
struct CircleKind {
    using T = ZEBTQCircle;
    static constexpr const char* className = "ZEBTQCircle";
    static constexpr const char16_t* element = u"Circle";
    static constexpr const char* uuid = "31B3C405-0400-48f4-93CF-F4D427B545C8";
    static std::vector<std::u16string> keys() {
        return {u"Cx", u"Cy", u"Cz", u"Dx", u"Dy", u"Dz", u"radius"};
    }
    static Values defaults() { return {0, 0, 0, 0, 0, 1, 0}; }
    static Values sample() { return {1.5, -2, 0.1 + 0.2, 0, -1, 0, -2.5}; }
    // The circle in the plane that the mathematics library builds on the centre and the normal.
    static void set(T& g, const Values& v) {
        ZEBMathVector first, second;
        ZEBMathPlane(pointAt(v, 0), directionAt(v, 3)).GetDirections(first, second);
        g.SetCircle(ZEBMathCircle(pointAt(v, 0), first, second, v[6], 0, 0));
    }
    static Values get(const T& g) {
        ZEBMathCircle c;
        g.GetCircle(c);
        ZEBMathVector u, w;
        c.GetDirections(u, w);
        Values v;
        append(v, c.GetCenter());
        append(v, ZEBMathVector(u.GetY() * w.GetZ() - u.GetZ() * w.GetY(),
                                u.GetZ() * w.GetX() - u.GetX() * w.GetZ(),
                                u.GetX() * w.GetY() - u.GetY() * w.GetX()));
        v.push_back(c.GetRadius());
        return v;
    }
};

// A centre, a major direction, a normal and a curvature: the circle-or-line and the parabola.
template <class G> struct CurvedKind {
    using T = G;
    static std::vector<std::u16string> keys() {
        return {u"Cx", u"Cy", u"Cz", u"Dx", u"Dy", u"Dz", u"Nx", u"Ny", u"Nz", u"curvature"};
    }
    static Values defaults() { return {0, 0, 0, 1, 0, 0, 1, 0, 0, 0}; }
    static std::vector<std::size_t> directions() { return {3, 6}; }
    static void set(T& g, const Values& v) {
        g.SetCenter(pointAt(v, 0));
        g.SetMajorDirection(directionAt(v, 3));
        g.SetNormal(directionAt(v, 6));
        g.SetCurvature(v[9]);
    }
    static Values get(const T& g) {
        ZEBMathPoint c;
        ZEBMathDirection d, n;
        double curvature = 7;
        g.GetCenter(c);
        g.GetMajorDirection(d);
        g.GetNormal(n);
        g.GetCurvature(curvature);
        Values v;
        append(v, c);
        append(v, d);
        append(v, n);
        v.push_back(curvature);
        return v;
    }
};

struct CirlineKind : CurvedKind<ZEBTQCirline> {
    static constexpr const char* className = "ZEBTQCirline";
    static constexpr const char16_t* element = u"Cirline";
    static constexpr const char* uuid = "3DB2E27B-60E6-4005-85C3-C062AE8D3671";
    static Values sample() { return {-1, 0.1 + 0.2, 4, 0, 0, -1, 0, 1, 0, -0.125}; }
};

struct ParabolaKind : CurvedKind<ZEBTQParabola> {
    static constexpr const char* className = "ZEBTQParabola";
    static constexpr const char16_t* element = u"Parabola";
    static constexpr const char* uuid = "14EFD987-446A-445c-B8AD-A26C2ED4D2E7";
    static Values sample() { return {2, -0.5, 0, -1, 0, 0, 0, 0, 1, 3}; }
};

// A centre, a major direction, a normal, a major and a minor radius: the ellipse and the hyperbola.
template <class G> struct ConicKind {
    using T = G;
    static std::vector<std::u16string> keys() {
        return {u"Cx", u"Cy", u"Cz", u"Dx",           u"Dy",          u"Dz",
                u"Nx", u"Ny", u"Nz", u"major_radius", u"minor_radius"};
    }
    static Values defaults() { return {0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0}; }
    static std::vector<std::size_t> directions() { return {3, 6}; }
    static void set(T& g, const Values& v) {
        g.SetCenter(pointAt(v, 0));
        g.SetMajorDirection(directionAt(v, 3));
        g.SetNormal(directionAt(v, 6));
        g.SetMajorRadius(v[9]);
        g.SetMinorRadius(v[10]);
    }
    static Values get(const T& g) {
        ZEBMathPoint c;
        ZEBMathDirection d, n;
        double major = 7, minor = 7;
        g.GetCenter(c);
        g.GetMajorDirection(d);
        g.GetNormal(n);
        g.GetMajorRadius(major);
        g.GetMinorRadius(minor);
        Values v;
        append(v, c);
        append(v, d);
        append(v, n);
        v.insert(v.end(), {major, minor});
        return v;
    }
};

struct EllipseKind : ConicKind<ZEBTQEllipse> {
    static constexpr const char* className = "ZEBTQEllipse";
    static constexpr const char16_t* element = u"Ellipse";
    static constexpr const char* uuid = "2C5061F4-6F15-4565-B119-29CA0D8B953D";
    // A normal parallel to the major direction, a negative major radius and a minor radius above it
    // that the writer rounds to 0: all accepted as they are.
    static Values sample() { return {0.25, 0.5, -0.75, 0, 1, 0, 0, -1, 0, -3, 1e-13}; }
};

struct HyperbolaKind : ConicKind<ZEBTQHyperbola> {
    static constexpr const char* className = "ZEBTQHyperbola";
    static constexpr const char16_t* element = u"Hyperbola";
    static constexpr const char* uuid = "33B59224-4573-4659-B071-6992102A46BB";
    // A minor radius above the major one.
    static Values sample() { return {1, 1, 1, 0, 0, 1, -1, 0, 0, 2, 5}; }
};

struct ConeKind {
    using T = ZEBTQCone;
    static constexpr const char* className = "ZEBTQCone";
    static constexpr const char16_t* element = u"Cone";
    static constexpr const char* uuid = "41DA82B3-4D89-4eb1-A647-A860747013CD";
    static std::vector<std::u16string> keys() { return {u"Ox", u"Oy", u"Oz", u"Dx", u"Dy", u"Dz", u"angle"}; }
    static Values defaults() { return {0, 0, 0, 1, 0, 0, 0}; }
    static std::vector<std::size_t> directions() { return {3}; }
    // A negative angle, stored and written as it is.
    static Values sample() { return {1, 2, 3, 0, -1, 0, -0.5}; }
    static void set(T& g, const Values& v) {
        g.SetOrigin(pointAt(v, 0));
        g.SetAxis(directionAt(v, 3));
        g.SetAngle(v[6]);
    }
    static Values get(const T& g) {
        ZEBMathPoint o;
        ZEBMathDirection a;
        double angle = 7;
        g.GetOrigin(o);
        g.GetAxis(a);
        g.GetAngle(angle);
        Values v;
        append(v, o);
        append(v, a);
        v.push_back(angle);
        return v;
    }
};

struct CyliconeKind {
    using T = ZEBTQCylicone;
    static constexpr const char* className = "ZEBTQCylicone";
    static constexpr const char16_t* element = u"Cylicone";
    static constexpr const char* uuid = "99914B73-C4EE-4772-A8A3-DAD5626BC2EB";
    static std::vector<std::u16string> keys() {
        return {u"Ox", u"Oy", u"Oz", u"Dx", u"Dy", u"Dz", u"angle", u"radius"};
    }
    static Values defaults() { return {0, 0, 0, 1, 0, 0, 0, 0}; }
    static std::vector<std::size_t> directions() { return {3}; }
    static Values sample() { return {0, 0, 0.1 + 0.2, 0, 0, 1, 0.25, -1}; }
    static void set(T& g, const Values& v) {
        g.SetOrigin(pointAt(v, 0));
        g.SetAxis(directionAt(v, 3));
        g.SetAngle(v[6]);
        g.SetRadius(v[7]);
    }
    static Values get(const T& g) {
        ZEBMathPoint o;
        ZEBMathDirection a;
        double angle = 7, radius = 7;
        g.GetOrigin(o);
        g.GetAxis(a);
        g.GetAngle(angle);
        g.GetRadius(radius);
        Values v;
        append(v, o);
        append(v, a);
        v.insert(v.end(), {angle, radius});
        return v;
    }
};

struct CylinderKind {
    using T = ZEBTQCylinder;
    static constexpr const char* className = "ZEBTQCylinder";
    static constexpr const char16_t* element = u"Cylinder";
    static constexpr const char* uuid = "373926FE-8710-4a26-B7BA-D8FE17F5AA40";
    static std::vector<std::u16string> keys() {
        return {u"Ox", u"Oy", u"Oz", u"Dx", u"Dy", u"Dz", u"radius"};
    }
    static Values defaults() { return {0, 0, 0, 1, 0, 0, 0}; }
    static std::vector<std::size_t> directions() { return {3}; }
    static Values sample() { return {-2, 0, 5, -1, 0, 0, 0.75}; }
    static void set(T& g, const Values& v) {
        g.SetOrigin(pointAt(v, 0));
        g.SetAxis(directionAt(v, 3));
        g.SetRadius(v[6]);
    }
    static Values get(const T& g) {
        ZEBMathPoint o;
        ZEBMathDirection a;
        double radius = 7;
        g.GetOrigin(o);
        g.GetAxis(a);
        g.GetRadius(radius);
        Values v;
        append(v, o);
        append(v, a);
        v.push_back(radius);
        return v;
    }
};

struct SphereKind {
    using T = ZEBTQSphere;
    static constexpr const char* className = "ZEBTQSphere";
    static constexpr const char16_t* element = u"Sphere";
    static constexpr const char* uuid = "B0DCE707-057F-4792-8B91-D88ECE8F1FD2";
    static std::vector<std::u16string> keys() { return {u"Cx", u"Cy", u"Cz", u"radius"}; }
    static Values defaults() { return {0, 0, 0, 0}; }
    // A negative radius, stored and written as it is.
    static Values sample() { return {3, -3, 0.1 + 0.2, -2}; }
    static void set(T& g, const Values& v) {
        g.SetCenter(pointAt(v, 0));
        g.SetRadius(v[3]);
    }
    static Values get(const T& g) {
        ZEBMathPoint c;
        double radius = 7;
        g.GetCenter(c);
        g.GetRadius(radius);
        Values v;
        append(v, c);
        v.push_back(radius);
        return v;
    }
};

struct TorusKind {
    using T = ZEBTQTorus;
    static constexpr const char* className = "ZEBTQTorus";
    static constexpr const char16_t* element = u"Torus";
    static constexpr const char* uuid = "2E627EB0-41C4-40a9-96F5-41EB6EAB3C59";
    static std::vector<std::u16string> keys() {
        return {u"Cx", u"Cy", u"Cz", u"Nx", u"Ny", u"Nz", u"major_radius", u"minor_radius"};
    }
    static Values defaults() { return {0, 0, 0, 1, 0, 0, 0, 0}; }
    static std::vector<std::size_t> directions() { return {3}; }
    // A minor radius above the major one, kept as it is.
    static Values sample() { return {0, 1, 0, 0, 0, -1, 1, 4}; }
    static void set(T& g, const Values& v) {
        g.SetCenter(pointAt(v, 0));
        g.SetNormal(directionAt(v, 3));
        g.SetMajorRadius(v[6]);
        g.SetMinorRadius(v[7]);
    }
    static Values get(const T& g) {
        ZEBMathPoint c;
        ZEBMathDirection n;
        double major = 7, minor = 7;
        g.GetCenter(c);
        g.GetNormal(n);
        g.GetMajorRadius(major);
        g.GetMinorRadius(minor);
        Values v;
        append(v, c);
        append(v, n);
        v.insert(v.end(), {major, minor});
        return v;
    }
};

using AnalyticKinds = ::testing::Types<PointKind, AxisSystemKind, LineKind, PlaneKind, CircleKind,
                                       CirlineKind, EllipseKind, HyperbolaKind, ParabolaKind, ConeKind,
                                       CyliconeKind, CylinderKind, SphereKind, TorusKind>;
// The kinds whose fields are ZEBMathDirections, normalised when they are read.
using DirectionKinds = ::testing::Types<CirlineKind, EllipseKind, HyperbolaKind, ParabolaKind, ConeKind,
                                        CyliconeKind, CylinderKind, TorusKind>;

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

class AnalyticKindNames {
public:
    template <class Kind> static std::string GetName(int) { return Kind::className; }
};

// The number of reports made since `reports` started by the analytic geometries' element code
// (reports of the writer and reader nodes are left out).
inline int familyReports(const ReportCapture& reports) {
    int count = 0;
    for (const Report& report : reports.reports())
        count += report.message.find("ZEBTQAnalyticElements.cpp\nLine: ") != std::string::npos;
    return count;
}

} // namespace zebtq_test
