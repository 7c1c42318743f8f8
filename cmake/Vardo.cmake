# Build helpers shared by every folder of the tree.

# vardo_add_layer(NAME <target> [PROGRAM <exe>] [PROGRAM_DIR <folder>] [LINKS <targets...>]
#                 [EXCLUDE <sub-folders...>] [NO_PCH])
#
# Builds a static library from every source below the current folder (a
# `main.cpp` at the top of the folder and the sources of the EXCLUDE
# sub-folders, which hold programs of their own, are left out). When PROGRAM is given and
# the folder has a `main.cpp`, that file becomes the program over the library;
# PROGRAM_DIR is the folder it is built into (default: the build folder of
# the source folder). NO_PCH keeps a layer that is not written against Qt
# (its code may use Qt's keyword names) off the precompiled Qt headers.
# The folder and each of its sub-folders are the library's public include
# directories, so a higher layer sees a lower one only by linking it.
function(vardo_add_layer)
  cmake_parse_arguments(L "NO_PCH" "NAME;PROGRAM;PROGRAM_DIR" "LINKS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(REMOVE_ITEM _srcs ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  foreach(_x IN LISTS L_EXCLUDE)
    list(FILTER _srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${_x}/")
  endforeach()
  # The stub keeps the library non-empty. It names a digest of the source
  # list, so that it changes whenever a file is added or removed: moc scans
  # it and therefore looks at the new list too (it would miss a new header).
  set(_stub ${CMAKE_CURRENT_BINARY_DIR}/${L_NAME}_layer.cpp)
  string(SHA1 _digest "${_srcs}")
  file(CONFIGURE OUTPUT ${_stub} CONTENT
       "// Keeps the ${L_NAME} library non-empty. Sources: ${_digest}\nnamespace { [[maybe_unused]] int layerAnchor = 0; }\n")
  add_library(${L_NAME} STATIC ${_srcs} ${_stub})
  set(_incs ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB _children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(_c IN LISTS _children)
    get_filename_component(_cname ${_c} NAME)
    if(IS_DIRECTORY ${_c} AND NOT _cname IN_LIST L_EXCLUDE)
      list(APPEND _incs ${_c})
    endif()
  endforeach()
  target_include_directories(${L_NAME} PUBLIC ${_incs})
  # Qt Designer forms (T<Name>.ui, compiled by AUTOUIC): the thin T<Name>
  # classes include their ui_T<Name>.h, so the layer's users see the
  # generated headers too.
  file(GLOB_RECURSE _forms CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.ui)
  foreach(_x IN LISTS L_EXCLUDE)
    list(FILTER _forms EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${_x}/")
  endforeach()
  if(_forms)
    set_target_properties(${L_NAME} PROPERTIES AUTOUIC_EXECUTABLE ${VARDO_UIC})
    target_sources(${L_NAME} PRIVATE ${_forms})
    target_include_directories(${L_NAME} PUBLIC ${CMAKE_CURRENT_BINARY_DIR}/${L_NAME}_autogen/include)
  endif()
  target_link_libraries(${L_NAME} PUBLIC ${L_LINKS})
  vardo_unity(${L_NAME} ${VARDO_LIB_UNITY_BATCH})
  vardo_links_widgets(${L_NAME} _widgets)
  if(VARDO_PCH AND _widgets AND NOT L_NO_PCH)
    target_precompile_headers(${L_NAME} REUSE_FROM vardo_qt_pch)
  endif()
  if(L_PROGRAM AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
    add_executable(${L_PROGRAM} ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
    target_link_libraries(${L_PROGRAM} PRIVATE ${L_NAME})
    if(L_PROGRAM_DIR)
      set_target_properties(${L_PROGRAM} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${L_PROGRAM_DIR})
    endif()
  endif()
endfunction()

# vardo_unity(<target> <batch>)
#
# With VARDO_UNITY, compiles <target>'s sources <batch> at a time in one
# translation unit (CMake's unity build). A file that cannot share a unit
# with others carries SKIP_UNITY_BUILD_INCLUSION, with the reason beside it.
function(vardo_unity target batch)
  if(VARDO_UNITY AND batch GREATER 1)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
  endif()
endfunction()

# vardo_pch_owner(<name> <header> <libraries...>)
#
# An object library that only precompiles <header>, compiled with the
# usage requirements of <libraries>; other targets take its precompiled
# header with REUSE_FROM <name>. The compiler checks the macros the header
# depends on and ignores the header (a warning, a slower build) where they
# differ.
function(vardo_pch_owner name header)
  set(_unit ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  file(CONFIGURE OUTPUT ${_unit} CONTENT "// The unit that precompiles ${name}.\n")
  add_library(${name} OBJECT ${_unit})
  target_link_libraries(${name} PRIVATE ${ARGN})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  target_precompile_headers(${name} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${header}>")
endfunction()

# vardo_links_widgets(<target> <out-var>)
#
# Sets <out-var> to TRUE when <target> links Qt6::Widgets, directly or through
# the libraries it links: those targets share the precompiled Qt headers.
function(vardo_links_widgets target out)
  set(_seen "")
  set(_todo ${target})
  set(_found FALSE)
  while(_todo)
    list(POP_FRONT _todo _t)
    if(_t STREQUAL "Qt6::Widgets")
      set(_found TRUE)
      break()
    endif()
    if(_t IN_LIST _seen OR NOT TARGET ${_t})
      continue()
    endif()
    list(APPEND _seen ${_t})
    get_target_property(_libs ${_t} INTERFACE_LINK_LIBRARIES)
    if(_libs)
      list(APPEND _todo ${_libs})
    endif()
  endwhile()
  set(${out} ${_found} PARENT_SCOPE)
endfunction()

# vardo_test_program(<out-var>)
#
# The test program of the current test folder (tests/kit: kit_tests,
# tests/postadmin/domains: postadmin_domains_tests), made on first use. It
# holds every QtTest class of the folder and links the shared test main,
# which runs the class its first argument names (tests/support/TestMain.h).
# One program per folder instead of one per class: one moc run, one
# precompiled header and one link for the folder.
function(vardo_test_program out)
  file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" _prog "${_rel}_tests")
  if(NOT TARGET ${_prog})
    add_executable(${_prog})
    target_link_libraries(${_prog} PRIVATE vardo_testsupport)
    # Forms of the tests' own (see cmake/uic-whole.sh.in).
    set_target_properties(${_prog} PROPERTIES AUTOUIC_EXECUTABLE ${VARDO_UIC})
    # The deferred call reads its arguments when it runs: pass the name as text.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL vardo_test_program_sources [[${_prog}]])")
    vardo_unity(${_prog} ${VARDO_TEST_UNITY_BATCH})
    if(VARDO_PCH)
      target_precompile_headers(${_prog} REUSE_FROM vardo_test_pch)
      # The tests include their own moc output, so the generated collection
      # file holds little or nothing: loading the precompiled header for it
      # alone costs more than compiling it.
      set_source_files_properties(
        "${CMAKE_CURRENT_BINARY_DIR}/${_prog}_autogen/mocs_compilation.cpp"
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endif()
  set(${out} ${_prog} PARENT_SCOPE)
endfunction()

# vardo_test_program_sources(<program>)
#
# Run once the folder is read. moc runs again only when a source it read
# last time changes, so a test file added to the folder would be left
# without its .moc until a clean build: when the program's source list is
# not the one of the last configuration, the stamp of its moc run goes and
# moc runs over the whole list.
function(vardo_test_program_sources prog)
  get_target_property(_srcs ${prog} SOURCES)
  string(SHA1 _digest "${_srcs}")
  set(_record ${CMAKE_CURRENT_BINARY_DIR}/${prog}_sources.sha1)
  set(_before "")
  if(EXISTS ${_record})
    file(READ ${_record} _before)
  endif()
  if(NOT _before STREQUAL _digest)
    file(WRITE ${_record} "${_digest}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${prog}_autogen/timestamp)
  endif()
endfunction()

# vardo_add_qtest(NAME <name> SOURCES <files...> LIBS <targets...>
#                 [RESOURCE_LOCK <locks...>] [TIMEOUT <seconds>]
#                 [DEFINITIONS <defs...>] [DEPENDS <targets...>]
#                 [ENVIRONMENT <var=value...>] [CLASS <class>])
#
# Adds a QtTest class (its tst_<key>.cpp and helpers) to the folder's test
# program and registers the CTest test <name>, which runs that program with
# <key>, or with CLASS where the file holds several classes. The same sources may be registered again under another name (for
# another ENVIRONMENT): they are compiled once. LIBS, DEFINITIONS and DEPENDS
# go to the folder's program.
function(vardo_add_qtest)
  cmake_parse_arguments(T "" "NAME;TIMEOUT;CLASS"
                        "SOURCES;LIBS;RESOURCE_LOCK;DEFINITIONS;DEPENDS;ENVIRONMENT" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  vardo_test_program(_prog)
  get_target_property(_have ${_prog} SOURCES)
  set(_key "")
  foreach(_s IN LISTS T_SOURCES)
    get_filename_component(_abs ${_s} ABSOLUTE)
    if(NOT _abs IN_LIST _have)
      target_sources(${_prog} PRIVATE ${_abs})
      list(APPEND _have ${_abs})
    endif()
    get_filename_component(_n ${_s} NAME_WE)
    if(NOT _key AND _n MATCHES "^tst_(.+)$")
      set(_key ${CMAKE_MATCH_1})
    endif()
  endforeach()
  if(NOT _key)
    message(FATAL_ERROR "vardo_add_qtest(${T_NAME}): no tst_<name>.cpp among the sources")
  endif()
  target_link_libraries(${_prog} PRIVATE ${T_LIBS})
  if(T_DEFINITIONS)
    target_compile_definitions(${_prog} PRIVATE ${T_DEFINITIONS})
  endif()
  if(T_DEPENDS)
    add_dependencies(${_prog} ${T_DEPENDS})
  endif()
  if(T_CLASS)
    set(_key ${T_CLASS})
  endif()
  add_test(NAME ${T_NAME} COMMAND ${_prog} ${_key})
  set_tests_properties(${T_NAME} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.qpa.*=false;${T_ENVIRONMENT}")
  if(T_RESOURCE_LOCK)
    set_tests_properties(${T_NAME} PROPERTIES RESOURCE_LOCK "${T_RESOURCE_LOCK}")
  endif()
endfunction()

# vardo_add_qtests(PREFIX <prefix> LIBS <targets...>)
#
# One test per `tst_<name>.cpp` in the current folder, named <prefix>_<name>.
# A file `tst_<name>.cpp` may be accompanied by helpers `<name>_*.cpp`.
function(vardo_add_qtests)
  cmake_parse_arguments(T "" "PREFIX" "LIBS;EXCLUDE" ${ARGN})
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  foreach(_t IN LISTS _tests)
    get_filename_component(_base ${_t} NAME_WE)
    string(REGEX REPLACE "^tst_" "" _name ${_base})
    if(_name IN_LIST T_EXCLUDE)
      continue()
    endif()
    file(GLOB _extra CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${_name}_*.cpp
                                        ${CMAKE_CURRENT_SOURCE_DIR}/${_name}_*.h)
    vardo_add_qtest(NAME ${T_PREFIX}_${_name} SOURCES ${_t} ${_extra} LIBS ${T_LIBS})
  endforeach()
endfunction()

# vardo_add_bench(NAME <name> SOURCES <files...> LIBS <targets...>
#                 [SMOKE <arguments...>] [SMOKE_TIMEOUT <seconds>])
#
# Benchmark programs are built with the tree. With SMOKE (arguments may be
# none) CTest runs the program once as the test bench_<name>, label "bench",
# at the small size its arguments give: a bench that crashes, fails or hangs
# fails the test; no figure is checked. The run gets the test programs'
# environment: the offscreen platform, a fresh home and settings folder of its
# own (made and removed by cmake/VardoBenchSmoke.cmake) and hand-over keys
# apart from every other run on the machine. SMOKE_TIMEOUT (default 60)
# ends a run that hangs.
function(vardo_add_bench)
  cmake_parse_arguments(B "" "NAME;SMOKE_TIMEOUT" "SOURCES;LIBS;SMOKE" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS})
  if(NOT B_SMOKE AND NOT "SMOKE" IN_LIST B_KEYWORDS_MISSING_VALUES)
    return()
  endif()
  if(NOT B_SMOKE_TIMEOUT)
    set(B_SMOKE_TIMEOUT 60)
  endif()
  math(EXPR _outer "${B_SMOKE_TIMEOUT} + 15")
  # One argument for the script: the program's arguments joined by "|".
  string(JOIN "|" _args ${B_SMOKE})
  add_test(NAME bench_${B_NAME}
           COMMAND ${CMAKE_COMMAND} -DBENCH=$<TARGET_FILE:${B_NAME}> "-DBENCH_ARGS=${_args}"
                   -DHOME_DIR=${CMAKE_BINARY_DIR}/bench-smoke/${B_NAME} -DTIMEOUT=${B_SMOKE_TIMEOUT}
                   -P ${PROJECT_SOURCE_DIR}/cmake/VardoBenchSmoke.cmake)
  set_tests_properties(bench_${B_NAME} PROPERTIES
    LABELS bench
    TIMEOUT ${_outer}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.qpa.*=false")
endfunction()
