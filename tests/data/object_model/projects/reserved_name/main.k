define baseobj Base
    method ___hidden()
    end
end
