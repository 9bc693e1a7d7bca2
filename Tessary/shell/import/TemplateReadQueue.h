// Templates read off the main thread: batches of files are read one after
// another on a thread of the queue's own, and each batch's result is handed
// to the main loop (platform/app/MainLoop.h) in the order the batches were
// added, so the window keeps answering while a large template is parsed.
//
// Destroying the queue calls off what is not read yet and waits for the file
// being read; results that reach the main loop after it are dropped.
#pragma once

#include "Tessary/shell/import/TemplateImport.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Tessary {

class TemplateReadQueue {
public:
    using Done = std::function<void(std::vector<ReadTemplate>)>;

    TemplateReadQueue();
    ~TemplateReadQueue();
    TemplateReadQueue(const TemplateReadQueue &) = delete;
    TemplateReadQueue &operator=(const TemplateReadQueue &) = delete;

    // Reads the files (readTemplates) and runs done with the result on a
    // later turn of the main loop.
    void add(std::vector<std::filesystem::path> files, Done done);
    // Batches added whose done has not run yet (main thread).
    std::size_t pending() const { return pending_; }

private:
    struct Batch {
        std::vector<std::filesystem::path> files;
        Done done;
    };
    void run();

    // What the posted results find: gone once the queue is.
    struct Alive {};
    std::shared_ptr<Alive> alive_ = std::make_shared<Alive>();
    std::size_t pending_ = 0;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Batch> batches_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace Tessary
