define stobj Ship
    method advance(real32 dt)
    end
end
Ship g_ship
method main()
    advance(g_ship, 1.0)
end
