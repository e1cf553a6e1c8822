# What a Debian package carries beside the programs: a manual page for each,
# made from its own --help, and the changelog, made from the newest release
# of the AppStream data.

set(LUMO_MAINTAINER "lumo PNG developers <lumo-png@tarvell.example>")
set(LUMO_MAN_DIR ${CMAKE_BINARY_DIR}/man)
find_program(HELP2MAN help2man REQUIRED)
find_program(GZIP gzip REQUIRED)

# lumo_manual_page(TARGET COMPONENT SUMMARY): TARGET.1.gz from TARGET --help,
# in English and without the user's stored language.
function(lumo_manual_page target component summary)
    set(_page ${LUMO_MAN_DIR}/${target}.1)
    add_custom_command(OUTPUT ${_page}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${LUMO_MAN_DIR}/config
        COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 LANGUAGE=
                XDG_CONFIG_HOME=${LUMO_MAN_DIR}/config ${LUMO_SANITIZER_ENV}
                ${HELP2MAN} --no-info --no-discard-stderr --version-string=${PROJECT_VERSION}
                "--name=${summary}" --output=${_page} $<TARGET_FILE:${target}>
        COMMAND ${GZIP} -9nf ${_page}
        DEPENDS ${target}
        COMMENT "Manual page of ${target}"
        VERBATIM)
    add_custom_target(${target}_manual ALL DEPENDS ${_page}.gz)
    install(FILES ${_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
endfunction()

# The weekday of a date, for the changelog's RFC 2822 time (Zeller's rule).
function(_lumo_weekday year month day out)
    if(month LESS 3)
        math(EXPR month "${month} + 12")
        math(EXPR year "${year} - 1")
    endif()
    math(EXPR _h "(${day} + (13 * (${month} + 1)) / 5 + ${year} + ${year} / 4 - ${year} / 100 + ${year} / 400) % 7")
    set(_names Sat Sun Mon Tue Wed Thu Fri)
    list(GET _names ${_h} _name)
    set(${out} ${_name} PARENT_SCOPE)
endfunction()

set(_metainfo_file ${PROJECT_SOURCE_DIR}/share/metainfo/com.tarvell.LumoPng.metainfo.xml)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_metainfo_file})
file(READ ${_metainfo_file} _metainfo)
string(REGEX MATCH "<release version=\"([^\"]+)\" date=\"([0-9]+)-([0-9]+)-([0-9]+)\"" _release "${_metainfo}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "The newest release in ${_metainfo_file} is '${CMAKE_MATCH_1}', not ${PROJECT_VERSION}")
endif()
set(_year ${CMAKE_MATCH_2})
math(EXPR _month "1${CMAKE_MATCH_3} - 100")
math(EXPR _day "1${CMAKE_MATCH_4} - 100")
_lumo_weekday(${_year} ${_month} ${_day} _weekday)
set(_month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
math(EXPR _month_index "${_month} - 1")
list(GET _month_names ${_month_index} _month_name)
set(LUMO_RELEASE_TIME "${_weekday}, ${CMAKE_MATCH_4} ${_month_name} ${_year} 00:00:00 +0000")
configure_file(${PROJECT_SOURCE_DIR}/share/debian/changelog.in ${LUMO_GENERATED_DIR}/changelog @ONLY)
add_custom_command(OUTPUT ${LUMO_GENERATED_DIR}/changelog.gz
    COMMAND ${GZIP} -9nkf ${LUMO_GENERATED_DIR}/changelog
    DEPENDS ${LUMO_GENERATED_DIR}/changelog VERBATIM)
add_custom_target(lumo_changelog ALL DEPENDS ${LUMO_GENERATED_DIR}/changelog.gz)
