define stobj Ball
    method bounce(Ball other)
    end
end
