# Assembles the web page's folder: the page, its fonts, the content served beside it (sounds and
# pictures, linked rather than copied) with the list that names them, and the package of the
# content's small files that loads with the page.
# cmake -DSITE= -DPAGE= -DCONTENT= -DGENERATED= -DPACKAGER= -DPYTHON= -DWORK= -P AssembleSite.cmake
cmake_minimum_required(VERSION 3.25)

foreach(page_file index.html page.js)
    file(COPY_FILE ${PAGE}/${page_file} ${SITE}/${page_file} ONLY_IF_DIFFERENT)
endforeach()

# The faces the game's texts name; the page falls back to DejaVu Sans for a missing one.
file(MAKE_DIRECTORY ${SITE}/fonts)
foreach(face comfortaa/Comfortaa-Bold dejavu/DejaVuSans dejavu/DejaVuSans-Bold)
    get_filename_component(name ${face} NAME)
    set(font /usr/share/fonts/truetype/${face}.ttf)
    if(EXISTS ${font})
        file(COPY_FILE ${font} ${SITE}/fonts/${name}.ttf ONLY_IF_DIFFERENT)
    else()
        message(WARNING "No font ${font}: the page sets those texts in DejaVu Sans")
    endif()
endforeach()

if(NOT IS_DIRECTORY ${GENERATED})
    message(FATAL_ERROR "No generated content at ${GENERATED}: build the native content first "
                        "(cmake --build --preset default --target glimmo_content)")
endif()

# Served files keep their place under the page: /generated/audio/X.wav is generated/audio/X.wav.
set(served "")
foreach(root content generated)
    if(root STREQUAL "content")
        set(from ${CONTENT})
    else()
        set(from ${GENERATED})
    endif()
    file(GLOB_RECURSE files RELATIVE ${from} ${from}/*.wav ${from}/*.png)
    list(SORT files)
    foreach(relative ${files})
        string(APPEND served "/${root}/${relative}\n")
        set(target ${SITE}/${root}/${relative})
        if(EXISTS ${target} AND NOT ${from}/${relative} IS_NEWER_THAN ${target})
            continue()
        endif()
        get_filename_component(folder ${target} DIRECTORY)
        file(MAKE_DIRECTORY ${folder})
        file(REMOVE ${target})
        file(CREATE_LINK ${from}/${relative} ${target} COPY_ON_ERROR)
    endforeach()
endforeach()
file(MAKE_DIRECTORY ${WORK}/web)
file(WRITE ${WORK}/web/served-files.txt.new "${served}")
file(COPY_FILE ${WORK}/web/served-files.txt.new ${WORK}/web/served-files.txt ONLY_IF_DIFFERENT)

execute_process(
    COMMAND ${PYTHON} ${PACKAGER} ${SITE}/content.data
            --preload ${CONTENT}@/content ${GENERATED}@/generated ${WORK}/web@/web
            --exclude *.wav *.png *.new
            --js-output=${SITE}/content.js --no-node
    RESULT_VARIABLE packaged
    OUTPUT_VARIABLE said
    ERROR_VARIABLE said)
if(NOT packaged EQUAL 0)
    message(FATAL_ERROR "The content package cannot be made: ${said}")
endif()
