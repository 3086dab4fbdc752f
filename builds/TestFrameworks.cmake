# The framework's modules compiled once per configuration that test and
# benchmark programs share, instead of once in every program that links them.
# Each static library keeps the modules PRIVATE (so their sources are not
# compiled again downstream); its interface target hands the include paths and
# definitions on to the programs that link it.

# Hosting VST3 bundles (the bundle tests and the hosted runner for callgrind).
add_library(carrovane_vst3_host_framework STATIC)
target_link_libraries(carrovane_vst3_host_framework PRIVATE
    juce::juce_audio_utils juce::juce_audio_processors
    juce::juce_recommended_config_flags juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
target_compile_definitions(carrovane_vst3_host_framework PUBLIC
    JUCE_PLUGINHOST_VST3=1 JUCE_WEB_BROWSER=0 JUCE_USE_CURL=0 JUCE_USE_FLAC=0 JUCE_USE_OGGVORBIS=0
    JUCE_MODAL_LOOPS_PERMITTED=1 JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1)

add_library(carrovane_vst3_host INTERFACE)
target_link_libraries(carrovane_vst3_host INTERFACE
    carrovane_vst3_host_framework juce::juce_recommended_config_flags ${CMAKE_DL_LIBS})
target_include_directories(carrovane_vst3_host INTERFACE
    $<TARGET_PROPERTY:carrovane_vst3_host_framework,INCLUDE_DIRECTORIES>)
target_compile_definitions(carrovane_vst3_host INTERFACE
    $<TARGET_PROPERTY:carrovane_vst3_host_framework,COMPILE_DEFINITIONS>)

if(CARROVANE_BUILD_TESTS)
    # The framework once more, in the plug-in's own configuration but with every
    # framework assertion compiled in and logged (JUCE_LOG_ASSERTIONS): the
    # gallery's checking programs link the product's objects (the same ones the
    # plug-in ships) against it, so misuse of the framework while building,
    # painting and tearing down styles, views, the head strip and the editor
    # fails their run without the product being compiled a second time. Only
    # switches that leave every class's layout as it is differ from the
    # product's build (no JUCE_DEBUG: its leak detectors would add members);
    # leaks are LeakSanitizer's job in those programs.
    add_library(carrovane_checked_framework STATIC)
    target_link_libraries(carrovane_checked_framework PRIVATE
        juce::juce_audio_utils juce::juce_audio_processors juce::juce_dsp juce::juce_gui_extra
        juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    target_compile_definitions(carrovane_checked_framework PRIVATE
        $<TARGET_PROPERTY:Carrovane,COMPILE_DEFINITIONS> JUCE_LOG_ASSERTIONS=1)
    # -O1 after the build type's -O3: a quicker compile for a test-only build.
    target_compile_options(carrovane_checked_framework PRIVATE -O1)

    # The product's objects as an archive, so each program takes only the ones
    # it uses.
    add_library(carrovane_checked_product STATIC $<TARGET_OBJECTS:carrovane_product>)
    target_link_libraries(carrovane_checked_product PUBLIC carrovane_checked_framework ${CMAKE_DL_LIBS})

    add_library(carrovane_checked INTERFACE)
    target_link_libraries(carrovane_checked INTERFACE carrovane_checked_product)
    target_include_directories(carrovane_checked INTERFACE
        $<TARGET_PROPERTY:carrovane_product,INCLUDE_DIRECTORIES>)
    target_compile_definitions(carrovane_checked INTERFACE
        $<TARGET_PROPERTY:carrovane_product,COMPILE_DEFINITIONS> JUCE_LOG_ASSERTIONS=1)
endif()
