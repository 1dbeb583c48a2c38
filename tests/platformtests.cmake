# Which test programs a build leaves out: quindle_left_out_tests. The Windows build leaves out
# the programs that test POSIX machinery only, each registered instead as a test that reports
# itself skipped with the reason; a POSIX build leaves out the Windows counterparts
# (*_windows_test).
set(quindle_posix_only_tests
    "atomicfile_posix_test|anonymous files (O_TMPFILE), /proc and Unix modes of the POSIX save (the save's contract is tested on both by atomicfile_test)"
    "savefaults_test|kill -9 of forked savers, mounts and statvfs (the save's faults on Windows are tested by atomicfile_test)"
    "sharedfolder_test|processes of two users, flock, FIFOs and symbolic links in one folder"
    "posixerror_test|errno and the failure kinds it maps onto (Windows codes are mapped by playertable_windows_test and atomicfile_windows_test)"
    "hostiledb_test|FIFOs, Unix sockets, /proc and forked writers as the database, and Windows devices and pipes are tested by lineupreader_windows_test"
)

set(quindle_left_out_tests)
if(WIN32)
    foreach(entry IN LISTS quindle_posix_only_tests)
        string(REPLACE "|" ";" entry "${entry}")
        list(GET entry 0 name)
        list(GET entry 1 reason)
        list(APPEND quindle_left_out_tests ${name})
        add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "skipped on Windows: ${reason}")
        set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "skipped on Windows")
    endforeach()
else()
    file(GLOB windows_tests RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/core CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/core/*_windows_test.cpp)
    foreach(src IN LISTS windows_tests)
        get_filename_component(name ${src} NAME_WE)
        list(APPEND quindle_left_out_tests ${name})
    endforeach()
endif()
