# The package's XmlHost component: the example XML host as the static library
# ZEBTQEntities::XmlHost. Included by ZEBTQEntitiesConfig.cmake when the component is asked for,
# after the library's own targets.
include("${CMAKE_CURRENT_LIST_DIR}/ZEBTQEntitiesXmlHostTargets.cmake")
set(ZEBTQEntities_XmlHost_FOUND TRUE)
