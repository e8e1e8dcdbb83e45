/*
 * Checks that a LazyInstance runs its factory on the first get(), returns the same widget after
 * that and notices when it is destroyed, while a unique_ptr in the test owns the widget.
 */
#include "platform/lazyinstance.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

using namespace tavolin;

TEST(LazyInstance, BuildsTheWindowOnceWhenFirstAskedFor) {
    LazyInstance<QWidget> instance;
    std::unique_ptr<QWidget> built;
    int builds = 0;
    instance.setFactory([&] {
        ++builds;
        built = std::make_unique<QWidget>();
        return built.get();
    });
    // ifBuilt() reports without running the factory, so builds stays 0 here and only get() raises
    // it to 1.
    EXPECT_EQ(instance.ifBuilt(), nullptr);
    EXPECT_EQ(builds, 0);

    QWidget* first = instance.get();
    EXPECT_EQ(first, built.get());
    EXPECT_EQ(instance.get(), first);
    EXPECT_EQ(instance.ifBuilt(), first);
    EXPECT_EQ(builds, 1);

    // Gone at the end of the run: not built again.
    built.reset();
    EXPECT_EQ(instance.get(), nullptr);
    EXPECT_EQ(builds, 1);
}

TEST(LazyInstance, AWindowBuiltDirectlyIsTheCurrentOneUntilItGoes) {
    LazyInstance<QWidget> instance;
    int builds = 0;
    instance.setFactory([&] {
        ++builds;
        return nullptr;
    });
    auto own = std::make_unique<QWidget>();
    instance.set(own.get());
    EXPECT_EQ(instance.get(), own.get());
    EXPECT_EQ(builds, 0);
    // own still holds the widget, so the null below comes from forget() and not from destruction.
    instance.forget(own.get());
    EXPECT_EQ(instance.ifBuilt(), nullptr);
}
