#include "platform/Log.h"

int main()
{
    engine::Log::Info("Storyglass");
    return 0;
}
