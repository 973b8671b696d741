#include "Harness.h"

int main(int argc, char** argv) {
    return bench::main(argc, argv);
}
