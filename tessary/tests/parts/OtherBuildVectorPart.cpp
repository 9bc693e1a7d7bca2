// A vector part of another build of the tool: the same entries, another
// build, and no functions to hand out.
extern "C" __attribute__((visibility("default"))) const char *tessaryVectorPartBuild()
{
    return "another build";
}

extern "C" __attribute__((visibility("default"))) const void *tessaryVectorPartEntries()
{
    return nullptr;
}
