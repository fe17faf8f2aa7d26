# The engine's built-in font and the sample content's fonts are made from DejaVu at build
# time by the font converter, so no font file is committed. The ".mvec" files go to
# assets/fonts/ (ignored by git), where the game finds them as "fonts/...".
set(VELMORA_DEJAVU_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "Folder of the DejaVu TrueType fonts")

# The converter needs FreeType only; this copy of it does not link the engine, whose
# built-in font it makes.
add_executable(mvecfont_bootstrap ${CMAKE_CURRENT_LIST_DIR}/main.cpp ${CMAKE_CURRENT_LIST_DIR}/converter.cpp)
target_link_libraries(mvecfont_bootstrap PRIVATE PkgConfig::FREETYPE)
velmora_warnings(mvecfont_bootstrap)

set(velmora_font_dir ${PROJECT_SOURCE_DIR}/assets/fonts)
set(velmora_font_files)
set(velmora_font_ranges "20-7e,a0-17f,192,1fa-1ff,218-21b,2c6-2c7,2c9,2d8-2dd,384-386,388-38a,38c,38e-3a1,3a3-3ce,400-45f,200e-2027,202a-206f,20a0-20cf,2100-2183")
foreach(entry "default.mvec=DejaVuSans.ttf" "times.mvec=DejaVuSerif.ttf" "georgia.mvec=DejaVuSerifCondensed.ttf")
  string(REPLACE "=" ";" parts ${entry})
  list(GET parts 0 out)
  list(GET parts 1 ttf)
  add_custom_command(OUTPUT ${velmora_font_dir}/${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${velmora_font_dir}
    COMMAND mvecfont_bootstrap --ranges ${velmora_font_ranges} ${VELMORA_DEJAVU_DIR}/${ttf} ${velmora_font_dir}/${out}
    DEPENDS mvecfont_bootstrap ${VELMORA_DEJAVU_DIR}/${ttf}
    COMMENT "Making fonts/${out} from ${ttf}" VERBATIM)
  list(APPEND velmora_font_files ${velmora_font_dir}/${out})
endforeach()
add_custom_target(velmora_fonts ALL DEPENDS ${velmora_font_files})

set(velmora_default_font_source ${PROJECT_BINARY_DIR}/generated/defaultfont_data.cpp)
add_custom_command(OUTPUT ${velmora_default_font_source}
  COMMAND mvecfont_bootstrap --cpp kDefaultFont ${VELMORA_DEJAVU_DIR}/DejaVuSans.ttf ${velmora_default_font_source}
  DEPENDS mvecfont_bootstrap ${VELMORA_DEJAVU_DIR}/DejaVuSans.ttf
  COMMENT "Making the built-in font from DejaVuSans.ttf" VERBATIM)
# The engine library is defined in another folder: a target here runs the command first.
add_custom_target(velmora_default_font DEPENDS ${velmora_default_font_source})
target_sources(velmora_core PRIVATE ${velmora_default_font_source})
add_dependencies(velmora_core velmora_default_font)
