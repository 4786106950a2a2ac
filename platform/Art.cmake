# The window's artwork, one list for every host: the Qt resources, the Windows resource
# script, the image scripts' arguments and the table the views look glyphs up in
# (ArtFiles.h) are all made from it. The images are mainwindow/art/<name>_<size>.png.

# Each button glyph: the Glyph it draws (platform/Window.h) and the name of its images.
set(launcher_glyphs
    PurpleBook:glyph_book
    ComputerWithCable:glyph_computer
    FloppyDisk:glyph_floppy
    PowerSymbol:glyph_power
)
# The pixel sizes every glyph is drawn at: its size at 96 dpi and larger ones, so that a
# denser screen gets a drawing of its own.
set(launcher_glyph_sizes 16 20 24 32)
# The pixel sizes the program icon is drawn at.
set(launcher_icon_sizes 16 24 32 48 128)

set(launcher_art_dir ${PROJECT_SOURCE_DIR}/mainwindow/art)

# The names of the glyphs' images, without the size.
set(launcher_glyph_names)
foreach(glyph ${launcher_glyphs})
    string(REGEX REPLACE "^.*:" "" name ${glyph})
    list(APPEND launcher_glyph_names ${name})
endforeach()

# Every image of the artwork: the glyphs at each size and the icon.
set(launcher_art_images)
foreach(name ${launcher_glyph_names})
    foreach(size ${launcher_glyph_sizes})
        list(APPEND launcher_art_images ${launcher_art_dir}/${name}_${size}.png)
    endforeach()
endforeach()
foreach(size ${launcher_icon_sizes})
    list(APPEND launcher_art_images ${launcher_art_dir}/icon_${size}.png)
endforeach()

# What make_art.py and make_resources.py are told to draw and to convert.
set(launcher_art_arguments --glyphs ${launcher_glyph_names} --glyph-sizes ${launcher_glyph_sizes}
                           --icon-sizes ${launcher_icon_sizes})

# The C++ table of the glyphs and sizes.
set(glyph_entries)
foreach(glyph ${launcher_glyphs})
    string(REPLACE ":" ", \"" entry ${glyph})
    string(APPEND glyph_entries "    {Glyph::${entry}\"},\n")
endforeach()
string(REPLACE ";" ", " glyph_sizes "${launcher_glyph_sizes}")
string(REPLACE ";" ", " icon_sizes "${launcher_icon_sizes}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/ArtFiles.h.in ${PROJECT_BINARY_DIR}/platform/ArtFiles.h
               @ONLY)

# Draws the artwork anew into mainwindow/art, by hand: cmake --build <build> --target draw_art
find_program(art_python python3 HINTS /usr/bin)
add_custom_target(draw_art COMMAND ${art_python} ${launcher_art_dir}/make_art.py
                                   ${launcher_art_arguments}
                  VERBATIM)
