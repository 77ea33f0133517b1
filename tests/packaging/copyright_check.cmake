cmake_minimum_required(VERSION 3.25)
# Fails unless the package's copyright file COPYRIGHT names every picture, sound and texture
# under SOURCE/data (by its path or by a "folder/*.ext" pattern) and has a licence text for every
# licence its file paragraphs name.
file(READ ${COPYRIGHT} copyright)
file(GLOB_RECURSE assets RELATIVE ${SOURCE}
     ${SOURCE}/data/*.jpg ${SOURCE}/data/*.png ${SOURCE}/data/*.bmp ${SOURCE}/data/*.svg
     ${SOURCE}/data/*.wav)
set(failures "")
foreach(asset IN LISTS assets)
  # Our own drawings, rendered by the build, fall under "Files: *".
  if(asset MATCHES "^data/icons/(app|mime)/")
    continue()
  endif()
  get_filename_component(dir ${asset} DIRECTORY)
  get_filename_component(ext ${asset} LAST_EXT)
  string(FIND "${copyright}" " ${asset}\n" by_name)
  string(FIND "${copyright}" " ${dir}/*${ext}\n" by_pattern)
  if(by_name EQUAL -1 AND by_pattern EQUAL -1)
    string(APPEND failures "${asset} is not in the copyright file\n")
  endif()
endforeach()
string(REGEX MATCHALL "\nLicense: [^\n]+" used "\n${copyright}")
foreach(line IN LISTS used)
  string(REGEX REPLACE "^\nLicense: " "" name "${line}")
  # A standalone licence paragraph: the licence line starts a paragraph.
  string(FIND "${copyright}" "\n\nLicense: ${name}\n" text)
  if(text EQUAL -1)
    string(APPEND failures "no licence text for ${name}\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
