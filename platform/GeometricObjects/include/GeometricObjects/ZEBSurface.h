// Surfaces and bodies of the geometric modeller.
#pragma once

#include "GeometricObjects/ZEBIPLXObject.h"

#include <array>
#include <vector>

// A modeller surface.
class ZEB_PLATFORM_API ZEBSurface : public ZEBIPLXObject {
public:
    static const ZEBMetaObject& MetaObject();
    const ZEBMetaObject& GetMetaObject() const override;
};

// A plane through an origin, spanned by two directions. Saved as nine doubles.
class ZEB_PLATFORM_API ZEBPlaneSurface : public ZEBSurface {
public:
    using Vector = std::array<double, 3>;
    static constexpr std::uint16_t KindTag = 2;

    ZEBPlaneSurface(const Vector& origin, const Vector& first, const Vector& second)
        : m_origin(origin), m_first(first), m_second(second) {}
    const Vector& GetOrigin() const { return m_origin; }

    std::uint16_t GetKindTag() const override { return KindTag; }
    void SaveData(ZEBMathStream& stream) const override;
    bool IsEqual(const ZEBIPLXObject& other) const override;
    static ZEBPlaneSurface* LoadData(ZEBMathStream& stream, std::uint32_t length);

private:
    Vector m_origin, m_first, m_second;
};

// A modeller body: a solid given by its vertices and its faces (each face a list of vertex
// indices). Saved as u32 vertex count, three doubles per vertex, u32 face count, and per face a u32
// index count and the u32 indices; every index names a vertex.
class ZEB_PLATFORM_API ZEBBody : public ZEBIPLXObject {
public:
    using Vertex = std::array<double, 3>;
    using Face = std::vector<std::uint32_t>;
    static constexpr std::uint16_t KindTag = 3;

    static const ZEBMetaObject& MetaObject();
    const ZEBMetaObject& GetMetaObject() const override;

    ZEBBody(std::vector<Vertex> vertices, std::vector<Face> faces)
        : m_vertices(std::move(vertices)), m_faces(std::move(faces)) {}
    const std::vector<Vertex>& GetVertices() const { return m_vertices; }
    const std::vector<Face>& GetFaces() const { return m_faces; }

    std::uint16_t GetKindTag() const override { return KindTag; }
    void SaveData(ZEBMathStream& stream) const override;
    bool IsEqual(const ZEBIPLXObject& other) const override;
    static ZEBBody* LoadData(ZEBMathStream& stream, std::uint32_t length);

private:
    std::vector<Vertex> m_vertices;
    std::vector<Face> m_faces;
};
