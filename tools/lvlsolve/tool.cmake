# lvlsolve runs the solver and writes its recording.
target_link_libraries(${name} PRIVATE peelrun_analysis)
