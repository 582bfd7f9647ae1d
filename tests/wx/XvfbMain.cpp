// The tests of the real windows start their own Xvfb: this process runs again under
// scripts/with-xvfb.sh, which gives it a private display and stops the server at the end.
// The toolkit's libraries get their sanitizer suppressions on the way, for this process
// and the programs it starts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

int main(int argc, char** argv) {
    bool listing = false;  // CTest asks for the names without a display
    for (int i = 1; i < argc; ++i) {
        listing = listing || std::string_view(argv[i]) == "--gtest_list_tests";
    }
    if (!listing && std::getenv("TAVIK_TEST_ON_XVFB") == nullptr) {
        setenv("TAVIK_TEST_ON_XVFB", "1", 1);
        for (const auto& [variable, file] :
             {std::pair{"LSAN_OPTIONS", "/lsan.supp"}, std::pair{"TSAN_OPTIONS", "/tsan.supp"}}) {
            const char* options = std::getenv(variable);
            const std::string suppressions = std::string("print_suppressions=0 suppressions=") +
                                             TAVIK_SANITIZER_SUPPRESSIONS + file;
            setenv(variable,
                   options != nullptr ? (std::string(options) + " " + suppressions).c_str()
                                      : suppressions.c_str(),
                   1);
        }
        std::vector<char*> args{const_cast<char*>("bash"), const_cast<char*>(TAVIK_WITH_XVFB)};
        args.insert(args.end(), argv, argv + argc);
        args.push_back(nullptr);
        execvp("bash", args.data());
        std::perror("cannot run with-xvfb.sh");
        return 2;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
