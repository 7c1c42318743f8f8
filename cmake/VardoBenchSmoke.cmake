# Runs one benchmark program as a smoke test (see vardo_add_bench):
#   cmake -DBENCH=<program> -DBENCH_ARGS=<a|b|...> -DHOME_DIR=<folder>
#         -DTIMEOUT=<seconds> -P VardoBenchSmoke.cmake
# The program gets HOME, the XDG folders and its temporary folder (TMPDIR)
# in a fresh HOME_DIR, removed afterwards however the run ended (and at the
# start, should an earlier run have been cut short), and a block of
# hand-over keys of its own from the test programs' range. A non-zero exit,
# a crash or a run over TIMEOUT seconds fails.
foreach(_v BENCH HOME_DIR TIMEOUT)
  if(NOT DEFINED ${_v})
    message(FATAL_ERROR "VardoBenchSmoke.cmake: ${_v} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${HOME_DIR}")
foreach(_d .config .local/share .cache runtime tmp)
  file(MAKE_DIRECTORY "${HOME_DIR}/${_d}")
endforeach()
file(CHMOD_RECURSE "${HOME_DIR}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(ENV{HOME} "${HOME_DIR}")
set(ENV{XDG_CONFIG_HOME} "${HOME_DIR}/.config")
set(ENV{XDG_DATA_HOME} "${HOME_DIR}/.local/share")
set(ENV{XDG_CACHE_HOME} "${HOME_DIR}/.cache")
set(ENV{XDG_RUNTIME_DIR} "${HOME_DIR}/runtime")
# Scratch files (a bench's QTemporaryDir) stay inside HOME_DIR, so a run
# that is stopped at its time-out leaves nothing in the system's folder.
set(ENV{TMPDIR} "${HOME_DIR}/tmp")
if(NOT DEFINED ENV{QT_QPA_PLATFORM})
  set(ENV{QT_QPA_PLATFORM} offscreen)
endif()
if(NOT DEFINED ENV{VARDO_SHM_FIRST_KEY})
  # The keys of the test programs' range: distinct for processes that run at
  # once. CMake knows no process id; a random number from a seed of the
  # time and the home folder serves the same end.
  string(TIMESTAMP _now "%s%f")
  string(SHA1 _seed "${_now}${HOME_DIR}")
  string(SUBSTRING "${_seed}" 0 5 _hex)
  math(EXPR _first "0x40000000 + (0x${_hex} % 0x400000) * 16")
  set(ENV{VARDO_SHM_FIRST_KEY} "${_first}")
endif()

string(REPLACE "|" ";" _args "${BENCH_ARGS}")
execute_process(COMMAND "${BENCH}" ${_args}
                TIMEOUT ${TIMEOUT}
                RESULT_VARIABLE _rc)
file(REMOVE_RECURSE "${HOME_DIR}")
if(NOT _rc STREQUAL "0")
  string(JOIN " " _shown ${_args})
  message(FATAL_ERROR "${BENCH} ${_shown}: ${_rc}")
endif()
