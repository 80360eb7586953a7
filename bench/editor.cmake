# The editor's large-file benchmarks; they read the corpus that make-corpus writes.
find_package(benchmark REQUIRED)
add_executable(skrivia_editor_bench EditorBench.cpp)
target_link_libraries(skrivia_editor_bench PRIVATE skrivia_app Qt6::Widgets Qt6::Test benchmark::benchmark)
skrivia_warnings(skrivia_editor_bench)
