define baseobj Base
    method update(int32 step)
    end
    method draw() returns int32
        return 1
    end
    method twin(int32 a)
    end
    method twin(int64 a)
    end
end
define Base Derived
    method update(int32 step)
    end
    method draw() override returns int32
        return 2
    end
    method paint() override
    end
    method updat(int32 step) override
    end
    method twin(int16 a)
    end
end
method on_quit() override
end
method on_init() override
end
method on_init(int32 unexpected) override
end
method scale(int64 a)
end
