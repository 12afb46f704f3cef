# Links the web program: velorin.js and velorin.wasm, which the page (scripts/build-web.sh writes it)
# loads. The page runs main() once its assets are downloaded; main suspends (Asyncify) wherever the
# browser must draw or answer: waiting for the form's start button, for the music's decoding, and
# after every loading step and frame, each of which returns to the page's animation loop.
set(VELORIN_WEB_DIR ${CMAKE_SOURCE_DIR}/src/platform/web)
set(VELORIN_WEB_SUSPENDING velorin_page_setup_wait velorin_page_next_frame velorin_page_music_load)
list(JOIN VELORIN_WEB_SUSPENDING "," VELORIN_WEB_SUSPENDING_LIST)
target_link_options(
  velorin PRIVATE
  --js-library=${VELORIN_WEB_DIR}/library_velorin.js
  -sMIN_WEBGL_VERSION=2
  -sMAX_WEBGL_VERSION=2
  -sASYNCIFY=1
  "-sASYNCIFY_IMPORTS=[${VELORIN_WEB_SUSPENDING_LIST}]"
  -sASYNCIFY_STACK_SIZE=65536
  -sINVOKE_RUN=0
  -sEXIT_RUNTIME=1
  -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=[callMain,FS]"
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=268435456
  -sMAXIMUM_MEMORY=2147483648
  -sENVIRONMENT=web,worker)
if(VELORIN_WEB_THREADS)
  # The texture workers: the random texture's jobs (one per core) and the picture prefetch (up to
  # eight sets). Workers are made before main runs, since a thread started later only comes up
  # once the program gives the event loop back, which a waiting join never does.
  target_link_options(velorin PRIVATE "-sPTHREAD_POOL_SIZE=navigator.hardwareConcurrency+8")
  # Memory that grows is slower to reach from JavaScript with threads; only the page's glue does.
  target_link_options(velorin PRIVATE -Wno-pthreads-mem-growth)
endif()
set_target_properties(velorin PROPERTIES SUFFIX .js LINK_DEPENDS ${VELORIN_WEB_DIR}/library_velorin.js)
