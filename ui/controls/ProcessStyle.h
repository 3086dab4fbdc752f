// A style object that holds nothing of one window, made on first use and kept
// until the process ends: every editor (open at once or one after another)
// uses the same one, so opening an editor never builds it again. It is gone
// only after every component, so no component outlives it; the editor's own
// styles (its menus' and dialogs', which a closing editor finds its windows by)
// stay members of the editor. Message thread.
#pragma once

template <typename Style>
class ProcessStyle
{
public:
    Style& get() const
    {
        static Style style;
        return style;
    }

    operator Style&() const { return get(); }
    Style* operator->() const { return &get(); }
};
