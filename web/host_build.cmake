# The web build takes from a native build of this tree what must run on the building machine:
# the font tables that fontgen makes and the bundled story's package that avd packs for the page
# (its entries stored: the server compresses it whole). scripts/web.sh makes both first.
set(VRAN_HOST_BUILD "${PROJECT_SOURCE_DIR}/build" CACHE PATH
    "A native build of this tree, with its font tables and story built")
set(VRAN_FONT_TABLES ${VRAN_HOST_BUILD}/generated/font_tables.cpp)
set(VRAN_STORY_PACKAGE ${VRAN_HOST_BUILD}/story/page/vran4.vran)
foreach(needed ${VRAN_FONT_TABLES} ${VRAN_STORY_PACKAGE})
  if(NOT EXISTS ${needed})
    message(FATAL_ERROR "${needed} is missing: build the targets font_tables and story in "
                        "${VRAN_HOST_BUILD} first (scripts/web.sh does)")
  endif()
endforeach()
add_custom_target(font_tables)

# The program's ends unwind to main as exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
