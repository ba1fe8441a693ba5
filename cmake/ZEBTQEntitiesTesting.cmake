# The Testing component: ZEBTQEntities::Testing, the test controls of the platform stand-ins
# (development stage, fatal-error and abend handlers, a steerable world-model body).
include("${CMAKE_CURRENT_LIST_DIR}/ZEBTQEntitiesTestingTargets.cmake")
