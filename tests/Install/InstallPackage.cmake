# Installs the build into PREFIX (emptied first) and checks the installed header tree: the test
# controls are in the Testing component's own include directory only.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "install failed\n${out}\n${err}")
endif()

set(include ${PREFIX}/include/ZEBTQEntities)
foreach(header ZEBTQEntitiesExport.h platform/System/ZEBPlatformExport.h testing/Testing/ZEBSystemTesting.h
               testing/Testing/QELTestBody3D.h testing/Testing/ZEBTestingExport.h)
  if(NOT EXISTS ${include}/${header})
    message(FATAL_ERROR "not installed: ${header}")
  endif()
endforeach()
# No header on the core's include path declares a test control.
file(GLOB_RECURSE core_headers ${include}/*.h)
list(FILTER core_headers EXCLUDE REGEX "^${include}/testing/")
foreach(header IN LISTS core_headers)
  file(STRINGS ${header} hits REGEX "ZEBSetDevelopmentStage|ZEBSetFatalErrorHandler|ZEBSetAbendHandler|setSetPositionResult|getSetPositionCallCount")
  if(hits)
    message(FATAL_ERROR "${header} declares a test control: ${hits}")
  endif()
endforeach()
