# Checks that the manifest built into PROGRAM names the assembly's version VERSION:
#   cmake -DPROGRAM=quindle.exe -DVERSION=2.1.0.0 -P manifestversion.cmake
file(STRINGS "${PROGRAM}" identity REGEX "<assemblyIdentity [^>]*>")
if(NOT identity MATCHES "<assemblyIdentity [^>]*version=\"([0-9.]*)\"")
    message(FATAL_ERROR "${PROGRAM} holds no manifest with an assembly version")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    message(FATAL_ERROR "${PROGRAM}'s manifest says version ${CMAKE_MATCH_1}, the product is ${VERSION}")
endif()
message(STATUS "${PROGRAM}: manifest version ${CMAKE_MATCH_1}")
