# zan_write_if_changed(<file> <content>): writes a generated file only when
# its content changes, so that a configure run does not make everything that
# depends on it build (and link) again.
function(zan_write_if_changed file content)
  if(EXISTS ${file})
    file(READ ${file} old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE ${file} "${content}")
endfunction()

# zan_library(<name> <dir> [DEPS ...]): a static library of every source file
# under <dir>.  New files are picked up without editing any CMakeLists, so the
# layers can grow side by side.
function(zan_library name dir)
  cmake_parse_arguments(ZL "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
  if(NOT srcs)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    zan_write_if_changed(${stub} "// ${name} has no sources yet\n")
    set(srcs ${stub})
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ZL_DEPS})
endfunction()
