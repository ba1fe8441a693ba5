// The thirteen concrete joint kinds, for tables of tests.
#pragma once

namespace zebtq_test {

// One row of the table: the class name, the same name without its ZEBTQ prefix as UTF-16 text, and
// the class identifier as text without braces.
struct JointKindInfo {
    const char* className;
    const char16_t* element;
    const char* classId;
};

// Rows are in order of class name. The identifiers mix upper and lower case hex digits, as in 4a39
// beside BCD5, so comparing them as text depends on case. The array takes its size from the rows,
// so loops over it pick up a new kind.
inline constexpr JointKindInfo JointKinds[] = {
    {"ZEBTQCylindrical", u"Cylindrical", "9A41726A-78D5-4674-B8BF-E39F1A404303"},
    {"ZEBTQPlanar", u"Planar", "C855983D-4B1F-4611-98AD-E3C735A77BFA"},
    {"ZEBTQPointCurve", u"PointCurve", "C9E10801-BCD5-4a39-97F4-1566D5B73542"},
    {"ZEBTQPointSurface", u"PointSurface", "0B713522-0419-4778-B8A8-4A76B083D773"},
    {"ZEBTQPrismatic", u"Prismatic", "443A4A98-0ACE-41df-BFF1-DAF3988B82C2"},
    {"ZEBTQRevolute", u"Revolute", "8A63D1C8-9EA2-4648-9912-379A66C7B63C"},
    {"ZEBTQRigid", u"Rigid", "C2AF513B-FD5A-4bb1-9000-D536BC788A02"},
    {"ZEBTQRollCurve", u"RollCurve", "2B25E499-F0B3-4818-BA4D-68A3D54DF62C"},
    {"ZEBTQSlideCurve", u"SlideCurve", "50DC0FC1-85B0-4beb-BFB1-4B731DBB6A03"},
    {"ZEBTQSpherical", u"Spherical", "1CB6E905-6601-49ba-9E2D-3E68544B6EBC"},
    {"ZEBTQSymmetric", u"Symmetric", "6EF921DF-16CE-4296-B39B-9010FC10C032"},
    {"ZEBTQUniversal", u"Universal", "41A64EF6-3CDF-49c2-AE78-F962AE3F4561"},
    {"ZEBTQUserDefined", u"UserDefined", "896FAB27-2CC6-4801-81EE-9C3EBCC81B10"},
};

} // namespace zebtq_test
