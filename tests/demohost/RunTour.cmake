# Runs "orba-host --demo tour" under Xvfb on a fresh workspace and checks its exit code and that
# every step left its screenshot.
file(REMOVE_RECURSE "${OUT}" "${WORKSPACE}" "${WORKSPACE}-home")
# Settings, caches and the web engine's profile go to a home of the tour's own, not the user's.
foreach(var HOME:home XDG_CONFIG_HOME:config XDG_DATA_HOME:data XDG_CACHE_HOME:cache XDG_STATE_HOME:state)
  string(REPLACE ":" ";" pair "${var}")
  list(GET pair 0 name)
  list(GET pair 1 sub)
  file(MAKE_DIRECTORY "${WORKSPACE}-home/${sub}")
  set(ENV{${name}} "${WORKSPACE}-home/${sub}")
endforeach()
# The web engine's own teardown fault, as in the web-view test programs. Leaks are not looked for
# here: on a real display the GL driver and D-Bus keep allocations in modules that are gone by the
# end, which cannot be told apart; the test programs check ours offscreen.
set(ENV{ASAN_OPTIONS} "new_delete_type_mismatch=0:detect_leaks=0")
set(ENV{CommonProgramFiles} "${COMMON}")
# The demo's own port stays free for a demo running on this machine.
set(ENV{ORBA_DEMO_STORE_PORT} "0")
execute_process(COMMAND "${XVFB_RUN}" -a -s "-screen 0 1280x900x24" "${HOST}" --demo --dir "${WORKSPACE}" tour "${OUT}"
                RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the tour ended with ${code}")
endif()
foreach(shot 00-host 01-catalogue 02-adding 03-paused 03-continued 04-added 05-desktop 06-in-pane
             07-shortcut-mode 07-on-desk 07-on-host-desktop 08-delete-mode 08-deleted 09-tile-back 10-search 11-operate
             12-catalogue-closed 12-closed catalogue desktop detail)
  if(NOT EXISTS "${OUT}/${shot}.png")
    message(FATAL_ERROR "no screenshot ${shot}.png in ${OUT}")
  endif()
endforeach()
