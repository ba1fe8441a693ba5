// Enumerations of the model. Each is a scope holding an `Enum` type whose values run from 0.
// The ones with a name table are written into the serialization tree by name.
#pragma once

#include <cstdint>

struct ZEBTQAlignment {
    enum Enum : std::int32_t { NotSpecified, Specified, Align, AntiAlign };
};

struct ZEBTQBodyOrientation {
    enum Enum : std::int32_t { Out, In };
};

struct ZEBTQCircleTorusOrientation {
    enum Enum : std::int32_t { NotSpecified, Parallel, Perpendicular };
};

struct ZEBTQCollisionRuleType {
    enum Enum : std::int32_t {
        DefaultCollision,
        CollisionReaction,
        CollisionNoReaction,
        NoCollisionNoReaction
    };
};

struct ZEBTQCurveOrientation {
    enum Enum : std::int32_t { Positive, Negative };
};

struct ZEBTQHalfSpace {
    enum Enum : std::int32_t { NotSpecified, Positive, Negative };
};

struct ZEBTQHingeMode {
    enum Enum : std::int32_t { NotSpecified, Parallel, Coincident };
};

struct ZEBTQMotorTargetType {
    enum Enum : std::int32_t { NotSpecified, PositionTarget, VelocityTarget, AccelerationTarget };
};

// The unit family of a value or variable; NoPhysicalQuantity means none is set.
struct ZEBTQPhysicalQuantity {
    enum Enum : std::int32_t {
        NoPhysicalQuantity,
        Length,
        Mass,
        Time,
        ElectricCharge,
        LuminousIntensity,
        Temperature,
        Angle,
        Area,
        Volume,
        Velocity,
        AngularVelocity,
        Acceleration,
        AngularAcceleration,
        Force,
        Energy,
        Torque,
        Power,
        Density,
        Pressure,
        Momentum,
        Inertia,
        LuminousFlux,
        Illumination,
        Entropy,
        VolumeRateOfFlow,
        KinematicViscosity,
        DynamicViscosity,
        SpecificWeight,
        LinearStiffness,
        AngularStiffness,
        LinearDamping,
        AngularDamping
    };
};

struct ZEBTQSelectedAxis {
    enum Enum : std::int32_t { X, Y, Z, XNeg, YNeg, ZNeg };
};

struct ZEBTQSelectedPlane {
    enum Enum : std::int32_t { XY, YZ, ZX };
};

// A joint's type as the host's solver side sees it: a 32-bit value that the solver defines and a
// joint's loader reports. The library names none of the values; only the joint frame computation
// tells some of them apart.
struct ZEBTQSolverEquivalentJointType {
    enum Enum : std::int32_t {};
};

struct ZEBTQSpringBehavior {
    enum Enum : std::int32_t {
        Bidirectional,
        ExtensionFree,
        CompressionFree,
        ExtensionLock,
        CompressionLock
    };
};

struct ZEBTQSurfaceOrientation {
    enum Enum : std::int32_t { NotSpecified, Positive, Negative };
};

struct ZEBTQVariableType {
    enum Enum : std::int32_t { Free, Constant, Controlled };
};

// How the host built an entity; the library only stores it.
struct ZEBTQBuildingMode {
    enum Enum : std::int32_t { Default = 0 };
};
