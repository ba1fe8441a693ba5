#include "Mathematics/ZEBMathVector2D.h"

void ZEBMathVector2D::GetCoord(double& x, double& y) const {
    x = m_coord[0];
    y = m_coord[1];
}

void ZEBMathVector2D::SetCoord(double x, double y) {
    m_coord[0] = x;
    m_coord[1] = y;
}

void ZEBMathVector2D::GetCoord(double coord[2]) const {
    coord[0] = m_coord[0];
    coord[1] = m_coord[1];
}

void ZEBMathVector2D::SetCoord(const double coord[2]) {
    m_coord[0] = coord[0];
    m_coord[1] = coord[1];
}

bool ZEBMathVector2D::operator==(const ZEBMathVector2D& other) const {
    return m_coord[0] == other.m_coord[0] && m_coord[1] == other.m_coord[1];
}

ZEBMathVector2D ZEBMathVector2D::operator+(const ZEBMathVector2D& other) const {
    return ZEBMathVector2D(*this) += other;
}

ZEBMathVector2D ZEBMathVector2D::operator-(const ZEBMathVector2D& other) const {
    return ZEBMathVector2D(*this) -= other;
}

ZEBMathVector2D ZEBMathVector2D::operator-() const {
    return ZEBMathVector2D(-m_coord[0], -m_coord[1]);
}

ZEBMathVector2D ZEBMathVector2D::operator*(double factor) const {
    return ZEBMathVector2D(*this) *= factor;
}

ZEBMathVector2D& ZEBMathVector2D::operator+=(const ZEBMathVector2D& other) {
    m_coord[0] += other.m_coord[0];
    m_coord[1] += other.m_coord[1];
    return *this;
}

ZEBMathVector2D& ZEBMathVector2D::operator-=(const ZEBMathVector2D& other) {
    m_coord[0] -= other.m_coord[0];
    m_coord[1] -= other.m_coord[1];
    return *this;
}

ZEBMathVector2D& ZEBMathVector2D::operator*=(double factor) {
    m_coord[0] *= factor;
    m_coord[1] *= factor;
    return *this;
}

ZEBMathVector2D operator*(double factor, const ZEBMathVector2D& vector) {
    return vector * factor;
}
