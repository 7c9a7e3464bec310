# lvlcheck runs the level checks.
target_link_libraries(${name} PRIVATE peelrun_analysis)
