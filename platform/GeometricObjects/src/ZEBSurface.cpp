/*
 * Writes planes and bodies as stream data, compares them, and rebuilds them from a given number of
 * bytes. Each SaveData fixes the order in which its LoadData must read, so the two have to change
 * together. Loading validates everything into local values and creates the object last, so a null
 * result leaves nothing to release.
 */
#include "GeometricObjects/ZEBSurface.h"

#include "ZEBObjectData.h"

const ZEBMetaObject& ZEBSurface::MetaObject() {
    static const ZEBMetaObject meta("ZEBSurface", &ZEBIPLXObject::MetaObject());
    return meta;
}

const ZEBMetaObject& ZEBSurface::GetMetaObject() const {
    return MetaObject();
}

void ZEBPlaneSurface::SaveData(ZEBMathStream& stream) const {
    for (const Vector* v : {&m_origin, &m_first, &m_second})
        for (double c : *v)
            stream.WriteDouble(c);
}

bool ZEBPlaneSurface::IsEqual(const ZEBIPLXObject& other) const {
    const auto* plane = dynamic_cast<const ZEBPlaneSurface*>(&other);
    // Packing the three vectors into lists lets planes share the bitwise comparison, under which
    // 0.0 and -0.0 differ.
    return plane && ZEBSameTriples(std::vector<Vector>{m_origin, m_first, m_second},
                                   std::vector<Vector>{plane->m_origin, plane->m_first, plane->m_second});
}

ZEBPlaneSurface* ZEBPlaneSurface::LoadData(ZEBMathStream& stream, std::uint32_t length) {
    if (length != 9 * 8)
        return nullptr;
    Vector v[3];
    for (Vector& vector : v)
        for (double& c : vector)
            if (FAILED(stream.ReadDouble(c)))
                return nullptr;
    return new ZEBPlaneSurface(v[0], v[1], v[2]);
}

const ZEBMetaObject& ZEBBody::MetaObject() {
    static const ZEBMetaObject meta("ZEBBody", &ZEBIPLXObject::MetaObject());
    return meta;
}

const ZEBMetaObject& ZEBBody::GetMetaObject() const {
    return MetaObject();
}

void ZEBBody::SaveData(ZEBMathStream& stream) const {
    ZEBSaveTriples(stream, m_vertices);
    stream.WriteUInt32(static_cast<std::uint32_t>(m_faces.size()));
    for (const Face& face : m_faces) {
        stream.WriteUInt32(static_cast<std::uint32_t>(face.size()));
        for (std::uint32_t index : face)
            stream.WriteUInt32(index);
    }
}

bool ZEBBody::IsEqual(const ZEBIPLXObject& other) const {
    const auto* body = dynamic_cast<const ZEBBody*>(&other);
    // Order counts: the same solid with its faces listed differently, or a face starting at
    // another index, is not equal.
    return body && ZEBSameTriples(m_vertices, body->m_vertices) && m_faces == body->m_faces;
}

ZEBBody* ZEBBody::LoadData(ZEBMathStream& stream, std::uint32_t length) {
    // The remaining count that must be left when the body has been read; `length` must not exceed
    // what remains, which the section loader checks first. With 200 bytes left and a length of 96,
    // `end` is 104, and `GetRemaining() - end` gives the body's unread bytes at each step.
    const std::size_t end = stream.GetRemaining() - length;
    std::vector<Vertex> vertices;
    // The vertices take what they say, at most what is left of the body's bytes.
    if (FAILED(ZEBLoadTriples(stream, length, vertices, /*exact=*/false)))
        return nullptr;
    std::uint32_t faceCount = 0;
    // Each face takes at least four bytes for its index count, so this bounds faceCount before the
    // vector is allocated. For three vertices and one triangle, 96 bytes in all, 16 are left here
    // and allow up to 4 faces.
    if (stream.GetRemaining() < end + 4 || FAILED(stream.ReadUInt32(faceCount)) ||
        faceCount > (stream.GetRemaining() - end) / 4)
        return nullptr;
    std::vector<Face> faces(faceCount);
    for (Face& face : faces) {
        std::uint32_t size = 0;
        // The same bound for one face: the triangle leaves 12 bytes after its size, enough for
        // exactly 3 indices.
        if (stream.GetRemaining() < end + 4 || FAILED(stream.ReadUInt32(size)) ||
            size > (stream.GetRemaining() - end) / 4)
            return nullptr;
        face.resize(size);
        for (std::uint32_t& index : face) {
            // Indices count from 0, so one equal to the number of vertices is already refused.
            if (FAILED(stream.ReadUInt32(index)) || index >= vertices.size())
                return nullptr;
        }
    }
    // Bytes left over inside the body's length also make the load fail.
    if (stream.GetRemaining() != end)
        return nullptr;
    return new ZEBBody(std::move(vertices), std::move(faces));
}
