# Pictures, icons and sound are drawn and synthesised at build time by
# lumo-resgen, the intro slides rendered from the real widgets by
# lumo-slidegen; translations are compiled from translations/*.ts.

# The programs find their loose resources beside themselves, so both live in a
# folder of their own, linked from bin/.
set(LUMO_INSTALL_APPDIR ${CMAKE_INSTALL_LIBEXECDIR}/lumo-png)
set(LUMO_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)

set(LUMO_KIT_IMAGES
    BrowseButton.png BrowseButton_hvr.png BrowseButton_chk.png BrowseButton_chk_hvr.png
    CheckBox_ch_prs.png PopupButton.png preview.png close.png
    panelbackground.png backgroundbar.png
    exportsettingsbutton.png exportsettingsbutton_hover.png spinbox_button2.png
    AppButton.png AppButton_hover.png MoreAppsButton.png MoreAppsButton_hover.png
    join.png join_hover.png RateButton.png RateButton_hover.png
    share.png share_hover.png Help.png Help_hover.png More.png More_hover.png)
set(LUMO_APP_IMAGES app.png appicon.png)
set(LUMO_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(LUMO_SLIDE_LANGUAGES en de ru)
set(LUMO_LOOSE_RESOURCES bell.wav)

add_executable(lumo-resgen
    ${PROJECT_SOURCE_DIR}/tools/resgen/main.cpp
    ${PROJECT_SOURCE_DIR}/tools/resgen/Glyphs.cpp
    ${PROJECT_SOURCE_DIR}/tools/resgen/KitImages.cpp
    ${PROJECT_SOURCE_DIR}/tools/resgen/AppIcon.cpp
    ${PROJECT_SOURCE_DIR}/tools/resgen/BellSound.cpp)
target_link_libraries(lumo-resgen PRIVATE Qt5::Gui)
set_target_properties(lumo-resgen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

set(_generated_outputs ${LUMO_GENERATED_DIR}/kit.qrc ${LUMO_GENERATED_DIR}/appicons.qrc)
foreach(f ${LUMO_KIT_IMAGES} ${LUMO_APP_IMAGES})
    list(APPEND _generated_outputs ${LUMO_GENERATED_DIR}/images/${f})
endforeach()
foreach(f ${LUMO_LOOSE_RESOURCES})
    list(APPEND _generated_outputs ${LUMO_RESOURCES_DIR}/${f})
endforeach()
foreach(size ${LUMO_ICON_SIZES})
    list(APPEND _generated_outputs ${LUMO_GENERATED_DIR}/icons/hicolor/${size}x${size}/apps/lumo-png.png)
endforeach()

add_custom_command(
    OUTPUT ${_generated_outputs}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${LUMO_SANITIZER_ENV}
            $<TARGET_FILE:lumo-resgen> ${LUMO_GENERATED_DIR} ${LUMO_RESOURCES_DIR}
    DEPENDS lumo-resgen
    COMMENT "Drawing pictures, slides and the notification sound"
    VERBATIM)

# Translation catalogues: the application's and the libraries' own, plus
# Qt's catalogue for its standard texts where the system provides one.
set(LUMO_TRANSLATION_LANGUAGES de ru)
get_target_property(_qmake Qt5::qmake IMPORTED_LOCATION)
execute_process(COMMAND ${_qmake} -query QT_INSTALL_TRANSLATIONS
    OUTPUT_VARIABLE LUMO_QT_TRANSLATIONS OUTPUT_STRIP_TRAILING_WHITESPACE)
set(_qrc_entries "")
set(_qm_files "")
foreach(lang ${LUMO_TRANSLATION_LANGUAGES})
    foreach(cat lumo libs)
        set(_ts ${PROJECT_SOURCE_DIR}/translations/${cat}_${lang}.ts)
        set(_qm ${LUMO_GENERATED_DIR}/translations/${cat}_${lang}.qm)
        add_custom_command(OUTPUT ${_qm}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${LUMO_GENERATED_DIR}/translations
            COMMAND Qt5::lrelease -silent ${_ts} -qm ${_qm}
            DEPENDS ${_ts} VERBATIM)
        list(APPEND _qm_files ${_qm})
    endforeach()
    string(APPEND _qrc_entries
        "    <file alias=\"lumo PNG_${lang}.qm\">translations/lumo_${lang}.qm</file>\n"
        "    <file alias=\"libs_${lang}.qm\">translations/libs_${lang}.qm</file>\n")
    set(_qt_qm ${LUMO_QT_TRANSLATIONS}/qtbase_${lang}.qm)
    if(EXISTS ${_qt_qm})
        string(APPEND _qrc_entries "    <file alias=\"qt_${lang}.qm\">${_qt_qm}</file>\n")
        list(APPEND _qm_files ${_qt_qm})
    endif()
endforeach()
file(WRITE ${LUMO_GENERATED_DIR}/translations.qrc.in
    "<RCC>\n  <qresource prefix=\"/Translations\">\n${_qrc_entries}  </qresource>\n</RCC>\n")
configure_file(${LUMO_GENERATED_DIR}/translations.qrc.in ${LUMO_GENERATED_DIR}/translations.qrc COPYONLY)

function(_lumo_rcc name qrc)
    set(_out ${LUMO_GENERATED_DIR}/qrc_${name}.cpp)
    add_custom_command(OUTPUT ${_out}
        COMMAND Qt5::rcc --name ${name} --output ${_out} ${qrc}
        DEPENDS ${qrc} ${ARGN}
        WORKING_DIRECTORY ${LUMO_GENERATED_DIR} VERBATIM)
    set(_lumo_rcc_out ${_out} PARENT_SCOPE)
endfunction()

_lumo_rcc(kit ${LUMO_GENERATED_DIR}/kit.qrc ${_generated_outputs})
set(_kit_cpp ${_lumo_rcc_out})
_lumo_rcc(appicons ${LUMO_GENERATED_DIR}/appicons.qrc ${_generated_outputs})
set(_app_cpp ${_lumo_rcc_out})
_lumo_rcc(translations ${LUMO_GENERATED_DIR}/translations.qrc ${_qm_files})
set(_tr_cpp ${_lumo_rcc_out})

# Object libraries, so that the resource sets register themselves during
# static initialisation of every executable that links them. The command line
# needs the catalogues alone, so building it builds nothing of the window.
add_library(lumo_translations OBJECT ${_tr_cpp})
add_library(lumo_resources OBJECT ${_kit_cpp} ${_app_cpp})
foreach(_set lumo_translations lumo_resources)
    set_target_properties(${_set} PROPERTIES AUTOMOC OFF AUTORCC OFF)
    target_link_libraries(${_set} PRIVATE Qt5::Core)
endforeach()

# The slides show the window itself, so their maker links the application
# and its compiled-in resources (not the loose ones it makes).
add_executable(lumo-slidegen
    ${PROJECT_SOURCE_DIR}/tools/resgen/SlideGen.cpp
    ${PROJECT_SOURCE_DIR}/tools/resgen/SlideShots.cpp
    ${PROJECT_SOURCE_DIR}/tools/resgen/HelpSlides.cpp
    ${PROJECT_SOURCE_DIR}/tools/resgen/AppIcon.cpp
    ${PROJECT_SOURCE_DIR}/tools/resgen/Glyphs.cpp
    $<TARGET_OBJECTS:lumo_resources> $<TARGET_OBJECTS:lumo_translations>)
target_link_libraries(lumo-slidegen PRIVATE lumo_app lumo_version)
set_target_properties(lumo-slidegen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
set(_slide_outputs "")
foreach(lang ${LUMO_SLIDE_LANGUAGES})
    set(_slides "")
    foreach(n 1 2 3 4 5)
        list(APPEND _slides ${LUMO_RESOURCES_DIR}/Slide${n}_${lang}.jpg)
    endforeach()
    add_custom_command(
        OUTPUT ${_slides}
        COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${LUMO_SANITIZER_ENV}
                $<TARGET_FILE:lumo-slidegen> ${LUMO_RESOURCES_DIR} ${lang}
        DEPENDS lumo-slidegen
        COMMENT "Rendering the intro slides (${lang})"
        VERBATIM)
    list(APPEND _slide_outputs ${_slides})
endforeach()

add_custom_target(lumo_loose_resources DEPENDS ${_generated_outputs} ${_slide_outputs})

function(lumo_link_translations target)
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:lumo_translations>)
endfunction()

function(lumo_link_resources target)
    lumo_link_translations(${target})
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:lumo_resources>)
    add_dependencies(${target} lumo_loose_resources)
endfunction()

# Installed in two parts: "window" (package lumo-png) and "cli" (lumo-png-cli).
install(DIRECTORY ${LUMO_RESOURCES_DIR}/ DESTINATION ${LUMO_INSTALL_APPDIR}/Resources COMPONENT window)
install(DIRECTORY ${LUMO_GENERATED_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons COMPONENT window)
install(FILES ${PROJECT_SOURCE_DIR}/share/applications/com.tarvell.LumoPng.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT window)
install(FILES ${PROJECT_SOURCE_DIR}/share/metainfo/com.tarvell.LumoPng.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT window)
install(FILES ${PROJECT_SOURCE_DIR}/share/metainfo/com.tarvell.LumoPng.Cli.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT cli)
install(FILES ${PROJECT_SOURCE_DIR}/share/kio/servicemenus/com.tarvell.LumoPng.compress.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/kio/servicemenus COMPONENT window)

# The executables live beside Resources/ in their own folder, linked from bin/
# by a relative link, so the link holds wherever the tree is unpacked.
function(lumo_install_executable target component)
    install(TARGETS ${target} RUNTIME DESTINATION ${LUMO_INSTALL_APPDIR} COMPONENT ${component})
    file(RELATIVE_PATH _link_target /${CMAKE_INSTALL_BINDIR} /${LUMO_INSTALL_APPDIR}/${target})
    install(CODE "
        file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
        file(CREATE_LINK \"${_link_target}\"
             \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${target}\" SYMBOLIC)"
        COMPONENT ${component})
    # A package's binaries carry no compiler notes (the strip of Debian's own packages).
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${LUMO_INSTALL_APPDIR}/${target}\")
        endif()"
        COMPONENT ${component})
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${target}
        RENAME copyright COMPONENT ${component})
    install(FILES ${LUMO_GENERATED_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${target}
        COMPONENT ${component})
endfunction()
