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
    # The product's sources against a Debug build of the framework, where every
    # framework assertion is logged (JUCE_LOG_ASSERTIONS): the gallery's Debug
    # programs build and tear down styles, views, the head strip and the editor
    # with it. Compiled once here for both of them; each program takes only the
    # objects it uses from the library.
    file(GLOB_RECURSE CARROVANE_DEBUG_PRODUCT_SOURCES CONFIGURE_DEPENDS
        "${PROJECT_SOURCE_DIR}/processor/*.cpp"
        "${PROJECT_SOURCE_DIR}/ui/*.cpp")
    add_library(carrovane_debug_product STATIC ${CARROVANE_DEBUG_PRODUCT_SOURCES})
    target_include_directories(carrovane_debug_product PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(carrovane_debug_product PRIVATE
        juce::juce_audio_utils juce::juce_audio_processors juce::juce_dsp juce::juce_gui_extra
        juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    target_compile_definitions(carrovane_debug_product PUBLIC
        DEBUG=1 _DEBUG=1 JUCE_LOG_ASSERTIONS=1 JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
        JUCE_WEB_BROWSER=0 JUCE_USE_CURL=0 JUCE_USE_FLAC=0 JUCE_USE_OGGVORBIS=0 JUCE_MODAL_LOOPS_PERMITTED=1
        JucePlugin_VersionString="1.3.0")
    # -O1 after the build type's -O3: a quicker compile; the framework's Release
    # flags (juce_recommended_config_flags) stay out so they cannot override it.
    target_compile_options(carrovane_debug_product PRIVATE -O1)
    carrovane_precompile_headers(carrovane_debug_product)

    add_library(carrovane_debug INTERFACE)
    target_link_libraries(carrovane_debug INTERFACE carrovane_debug_product ${CMAKE_DL_LIBS})
    target_include_directories(carrovane_debug INTERFACE
        $<TARGET_PROPERTY:carrovane_debug_product,INCLUDE_DIRECTORIES>)
    target_compile_definitions(carrovane_debug INTERFACE
        $<TARGET_PROPERTY:carrovane_debug_product,COMPILE_DEFINITIONS>)
endif()
